#pragma once
// The headless renderer's pixel arithmetic on 32-bit ARGB words (alpha in the
// top byte), free of SDL so it can be tested alone: byte products, "over" for
// premultiplied colour, mixing, tinting, premultiplying, and the run-length view
// of a picture that lets opaque runs be copied and clear pixels skipped.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace yoink::pixels {

// A colour channel of 0..1 as a byte, rounded; outside values clamp.
inline uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// x * y / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// The colour bytes of `rgb` (its top byte ignored) premultiplied by alpha `a`,
// with `a` as the alpha byte.
inline uint32_t Premultiplied(uint32_t rgb, uint32_t a) {
  return (a << 24) | (Mul255((rgb >> 16) & 255, a) << 16) | (Mul255((rgb >> 8) & 255, a) << 8) | Mul255(rgb & 255, a);
}

// Premultiplied ARGB `src` over the ARGB pixel `dst`: the same "over" as SDL's
// blend mode, colour and alpha alike.
inline uint32_t OverPremultiplied(uint32_t src, uint32_t dst) {
  uint32_t inv = 255 - (src >> 24);
  if (inv == 0) return src;
  uint32_t rb = (dst & 0x00FF00FFu) * inv + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((dst >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return src + (rb | ag);
}

// Two premultiplied pixels mixed, `f` of 256 parts the second.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

// A premultiplied pixel scaled by a tint (colour bytes and alpha, 0..255 each).
inline uint32_t Tinted(uint32_t p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  uint32_t pa = p >> 24, pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
  return (Mul255(pa, a) << 24) | (Mul255(Mul255(pr, r), a) << 16) | (Mul255(Mul255(pg, g), a) << 8) |
         Mul255(Mul255(pb, b), a);
}

// A premultiplied picture with, for each row, its runs of ink: opaque runs are
// copied, the rest blended, clear pixels skipped. Most of a sprite is either.
// The pixels are not owned: they must outlive the runs.
struct SpanImage {
  struct Run {
    int x, len;
    bool opaque;
  };
  const uint32_t* pixels = nullptr;  // row y starts at pixels + y * stride
  int stride = 0, w = 0, h = 0;
  std::vector<Run> runs;
  std::vector<int> rowStart;  // runs of row y: [rowStart[y], rowStart[y + 1])

  void Build(const uint32_t* px, int pitch, int width, int height) {
    pixels = px;
    stride = pitch;
    w = width;
    h = height;
    runs.clear();
    rowStart.assign(static_cast<size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
      rowStart[static_cast<size_t>(y)] = static_cast<int>(runs.size());
      const uint32_t* row = px + static_cast<ptrdiff_t>(y) * pitch;
      for (int x = 0; x < w;) {
        uint32_t a = row[x] >> 24;
        if (a == 0) {
          ++x;
          continue;
        }
        bool opaque = a == 255;
        int start = x;
        while (x < w && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) ++x;
        runs.push_back({start, x - start, opaque});
      }
    }
    rowStart[static_cast<size_t>(h)] = static_cast<int>(runs.size());
  }
};

}  // namespace yoink::pixels
