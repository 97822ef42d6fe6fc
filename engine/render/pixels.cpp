/*
 * Prepares pictures for quick drawing and blends them, or a flat colour, onto 32-bit output rows.
 * Build indexes the runs that Blit walks, and PremultiplyWithBorder makes the bordered pixels that
 * SampleQuad reads, so each comes before its drawing partner. Drawing limits itself to the
 * target's clip first, because target.Row checks no bounds. Blending adds the source word as it
 * is, so Blit needs pixels that are already premultiplied.
 */
#include "engine/render/pixels.h"

#include <glm/common.hpp>

#include <cmath>
#include <cstring>

namespace yoink::pixels {

// Keeps only the pointer and rebuilds every run, so call it again when the pixels change or move.
// Alphas 0, 255, 255, 128, 0 give the runs {1, 2, opaque} and {3, 1, not opaque}.
void SpanImage::Build(const uint32_t* px, int pitch, int width, int height) {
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
  // The closing entry gives the last row an end too; a row without ink has equal start and end, so
  // Blit's loop skips it.
  rowStart[static_cast<size_t>(h)] = static_cast<int>(runs.size());
}

std::vector<uint32_t> PremultiplyWithBorder(const uint32_t* argb, int pitch, int w, int h) {
  const int stride = w + 2;
  std::vector<uint32_t> out(static_cast<size_t>(stride) * static_cast<size_t>(h + 2), 0u);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = argb + static_cast<ptrdiff_t>(y) * pitch;
    uint32_t* o = out.data() + static_cast<size_t>(y + 1) * static_cast<size_t>(stride) + 1;
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x], a = p >> 24;
      o[x] = a == 255 ? p : Premultiplied(p, a);
    }
  }
  return out;
}

// Screens are full of full-screen panels and backdrops: a fill goes a row at a
// time, opaque rows filled outright, the rest blended with one fixed colour.
void Fill(const PixelTarget& target, glm::vec2 lo, glm::vec2 hi, const Color& color) {
  const PixelRect& clip = target.clip;
  // Rounding an edge picks the pixels whose centres it covers: a box from 2.4 to 5.6 fills columns
  // 2 to 5, since x1 = 6 is excluded.
  const int x0 = std::max(clip.x, static_cast<int>(std::lround(lo.x)));
  const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::lround(hi.x)));
  const int y0 = std::max(clip.y, static_cast<int>(std::lround(lo.y)));
  const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::lround(hi.y)));
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t a = Byte(color.a);
  const uint32_t src = Premultiplied((uint32_t{Byte(color.r)} << 16) | (uint32_t{Byte(color.g)} << 8) | Byte(color.b), a);
  const uint32_t inv = 255 - a;
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = target.Row(y);
    if (a == 255) {
      std::fill(row + x0, row + x1, src);
      continue;
    }
    for (int x = x0; x < x1; ++x) row[x] = OverWithInverse(src, row[x], inv);
  }
}

void Blit(const SpanImage& image, glm::ivec2 at, const Tint& tint, const PixelTarget& target) {
  const PixelRect& clip = target.clip;
  const int y0 = std::max(clip.y, at.y), y1 = std::min(clip.y + clip.h, at.y + image.h);
  const int cx0 = clip.x, cx1 = clip.x + clip.w;
  for (int y = y0; y < y1; ++y) {
    const int sy = y - at.y;
    const uint32_t* src = image.pixels + static_cast<ptrdiff_t>(sy) * image.stride;
    uint32_t* out = target.Row(y);
    for (int r = image.rowStart[static_cast<size_t>(sy)]; r < image.rowStart[static_cast<size_t>(sy) + 1]; ++r) {
      const SpanImage::Run& run = image.runs[static_cast<size_t>(r)];
      const int xs = std::max(cx0, at.x + run.x), xe = std::min(cx1, at.x + run.x + run.len);
      if (xe <= xs) continue;
      const uint32_t* s0 = src + (xs - at.x);
      // A plain copy needs both conditions: a tint can change the colour or lower the alpha, and a
      // partly clear run needs what lies beneath it.
      if (tint.white && run.opaque) {
        std::memcpy(out + xs, s0, static_cast<size_t>(xe - xs) * 4);
        continue;
      }
      if (tint.white) {  // every pixel of the run has some ink and some see-through
        for (int x = xs; x < xe; ++x) out[x] = OverPremultiplied(s0[x - xs], out[x]);
        continue;
      }
      for (int x = xs; x < xe; ++x) {
        const uint32_t c = tint.Apply(s0[x - xs]);
        if (c >> 24) out[x] = OverPremultiplied(c, out[x]);
      }
    }
  }
}

void SampleQuad(const BorderedImage& image, glm::vec2 o, glm::vec2 a, glm::vec2 b, const Tint& tint,
                const PixelTarget& target) {
  // Inverting the matrix with columns a and b turns output offsets into fractions of the picture,
  // scaled to texels by tw and th. With a = (20, 0), b = (0, 10) and tw = 10, det is 200 and m00
  // is 10 / 200 * 10 = 0.5 texel per pixel.
  const float det = a.x * b.y - a.y * b.x;
  if (std::abs(det) < 1e-6f) return;
  const int tw = image.w, th = image.h, stride = image.Stride();
  // Texel coordinates (centres at +0.5) of an output point p: s = M (p - o).
  const double m00 = b.y / det * tw, m01 = -b.x / det * tw;
  const double m10 = -a.y / det * th, m11 = a.x / det * th;
  const PixelRect& clip = target.clip;
  glm::vec2 lo = glm::min(glm::min(o, o + a), glm::min(o + b, o + a + b)) - glm::vec2(1);
  glm::vec2 hi = glm::max(glm::max(o, o + a), glm::max(o + b, o + a + b)) + glm::vec2(1);
  const int y0 = std::max(clip.y, static_cast<int>(std::floor(lo.y)));
  const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(hi.y)));
  const int cx0 = std::max(clip.x, static_cast<int>(std::floor(lo.x)));
  const int cx1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(hi.x)));
  if (y1 <= y0 || cx1 <= cx0) return;
  const uint32_t* px = image.pixels;
  constexpr double kOne = 65536.0;
  // Sample positions run from -1 to the size (into the border texels), as 16.16 fixed point.
  const double uMax = tw, vMax = th;
  for (int y = y0; y < y1; ++y) {
    // Pixel centres sit at +0.5, added to y here and to x through o.x - 0.5 below; the final -0.5
    // puts whole u and v on texel centres, as the bilinear weights need.
    const double qy = y + 0.5 - o.y;
    // Along the row, u = u0 + m00 x and v = v0 + m10 x (texel units, minus the half texel).
    const double u0 = m01 * qy - m00 * (o.x - 0.5) - 0.5, v0 = m11 * qy - m10 * (o.x - 0.5) - 0.5;
    double xa = cx0, xb = cx1 - 1;
    // Narrows xa..xb to where base + step * x lies in -1..top. A step near zero cannot be divided
    // by, so the row is kept or emptied whole. Floor and ceil may leave a pixel too many, which
    // the loop tests again.
    auto limit = [&](double base, double step, double top) {
      if (std::abs(step) < 1e-12) {
        if (base < -1 || base > top) xb = xa - 1;
        return;
      }
      double t0 = (-1 - base) / step, t1 = (top - base) / step;
      if (t0 > t1) std::swap(t0, t1);
      xa = std::max(xa, std::floor(t0));
      xb = std::min(xb, std::ceil(t1));
    };
    limit(u0, m00, uMax);
    limit(v0, m10, vMax);
    if (xb < xa) continue;
    const int xs = static_cast<int>(xa), xe = static_cast<int>(xb);
    int64_t uf = static_cast<int64_t>(std::llround((u0 + m00 * xs) * kOne));
    int64_t vf = static_cast<int64_t>(std::llround((v0 + m10 * xs) * kOne));
    const int64_t du = static_cast<int64_t>(std::llround(m00 * kOne)), dv = static_cast<int64_t>(std::llround(m10 * kOne));
    uint32_t* row = target.Row(y);
    for (int x = xs; x <= xe; ++x, uf += du, vf += dv) {
      // The shift rounds down for negatives too: u = -0.25 is -16384, giving texel -1 with a
      // fraction of 192 / 256.
      const int64_t iu = uf >> 16, iv = vf >> 16;  // the texel left of and above the sample
      // Keeps all four reads inside the bordered picture: iu + 1 runs from 0 to tw, so t[1]
      // reaches at most column tw + 1, the last.
      if (iu < -1 || iv < -1 || iu >= tw || iv >= th) continue;
      const uint32_t* t = px + (iv + 1) * stride + (iu + 1);
      if ((t[0] | t[1] | t[stride] | t[stride + 1]) == 0) continue;
      const uint32_t fu = static_cast<uint32_t>((uf >> 8) & 255), fv = static_cast<uint32_t>((vf >> 8) & 255);
      uint32_t c = Mix(Mix(t[0], t[1], fu), Mix(t[stride], t[stride + 1], fu), fv);
      if (!tint.white) c = tint.Apply(c);
      if (c >> 24) row[x] = OverPremultiplied(c, row[x]);
    }
  }
}

}  // namespace yoink::pixels
