#pragma once
// The headless renderer's pixel work on 32-bit ARGB words (alpha in the top
// byte), free of SDL so it can be tested alone: byte products, "over" for
// premultiplied colour, mixing, tinting and premultiplying; the run-length view
// of a picture that lets opaque runs be copied and clear pixels skipped; and the
// drawing itself: fills, copies of span images and the bilinear sampler that
// draws a picture turned, mirrored or resized. The renderer hands these its
// image and clip; they never allocate while drawing.

#include "engine/core/color.h"

#include <glm/vec2.hpp>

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

// Premultiplied `src` over `dst` where `inv` is 255 minus the alpha of `src`:
// src + dst * inv / 255 on all four bytes at once. No branch, so a loop over a
// row with one colour vectorises.
inline uint32_t OverWithInverse(uint32_t src, uint32_t dst, uint32_t inv) {
  uint32_t rb = (dst & 0x00FF00FFu) * inv + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((dst >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return src + (rb | ag);
}

// Premultiplied ARGB `src` over the ARGB pixel `dst`: the same "over" as SDL's
// blend mode, colour and alpha alike.
inline uint32_t OverPremultiplied(uint32_t src, uint32_t dst) {
  uint32_t inv = 255 - (src >> 24);
  if (inv == 0) return src;
  return OverWithInverse(src, dst, inv);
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

  // Reads the runs of the `width` x `height` picture whose row y starts at
  // px + y * pitch.
  void Build(const uint32_t* px, int pitch, int width, int height);
};

// A box of output pixels: [x, x + w) x [y, y + h).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the drawing below writes: ARGB words, output pixel (x, y) at
// pixels[(y - origin.y) * pitch + x - origin.x]. Nothing outside `clip` is
// touched; the caller makes sure the clip lies inside the pixels.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // from one row to the next, in pixels
  PixelRect clip;
  glm::ivec2 origin{0};

  // Output row y, indexed by output x.
  uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y - origin.y) * pitch - origin.x; }
};

// A tint as bytes. A white one (every channel of the colour full) leaves the
// picture as it is, so copies can skip tinting.
struct Tint {
  uint32_t r = 255, g = 255, b = 255, a = 255;
  bool white = true;

  static Tint Of(const Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), c.r >= 1 && c.g >= 1 && c.b >= 1 && c.a >= 1};
  }
  uint32_t Apply(uint32_t p) const { return Tinted(p, r, g, b, a); }
};

// A premultiplied picture of w x h inside a clear border one texel wide: the
// picture's row y starts at pixels + (y + 1) * Stride() + 1. The border is what
// fades the sampler's edges. The pixels are not owned.
struct BorderedImage {
  const uint32_t* pixels = nullptr;
  int w = 0, h = 0;
  int Stride() const { return w + 2; }
};

// The w x h ARGB picture (straight alpha, rows `pitch` pixels apart)
// premultiplied, inside a clear border of one texel: the pixels of a BorderedImage.
std::vector<uint32_t> PremultiplyWithBorder(const uint32_t* argb, int pitch, int w, int h);

// Blends `color` over the pixels whose centres lie in the box lo..hi (output
// pixels, corners rounded to the nearest pixel edge), within the clip.
void Fill(const PixelTarget& target, glm::vec2 lo, glm::vec2 hi, const Color& color);

// Copies `image` with its top-left at output pixel `at`, tinted, within the
// clip: opaque runs of an untinted copy are copied, the rest blended.
void Blit(const SpanImage& image, glm::ivec2 at, const Tint& tint, const PixelTarget& target);

// Draws `image` over the parallelogram with corner `o` (the picture's top-left),
// top edge along `a` and left edge along `b`, in output pixels: each pixel is
// sampled at its centre, bilinear, so the picture's edges fade over about a
// pixel. Nothing is drawn for a flat parallelogram.
void SampleQuad(const BorderedImage& image, glm::vec2 o, glm::vec2 a, glm::vec2 b, const Tint& tint,
                const PixelTarget& target);

}  // namespace yoink::pixels
