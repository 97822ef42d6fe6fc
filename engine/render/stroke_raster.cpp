/*
 * Turns a stroke into per-pixel alpha and colour, then composites the result over a target.
 * Rasterise bounds the stroke, cuts it to the clip, and walks the pixels near each segment, row by
 * row. It also records the inked columns of each row, which lets Blend skip the empty parts of the
 * box. Blend reads what Rasterise left in the struct, so call it only after a Rasterise that
 * returned true.
 */
#include "engine/render/stroke_raster.h"

#include "engine/render/pixels.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

using pixels::Byte;

bool StrokeRaster::Rasterise(const std::vector<glm::vec2>& p, const std::vector<float>& r, const std::vector<Color>& c,
                             int clipX0, int clipY0, int clipX1, int clipY1) {
  if (p.empty() || r.size() < p.size() || c.size() < p.size()) return false;
  float maxR = *std::max_element(r.begin(), r.end());
  if (maxR <= 0.01f) return false;
  glm::vec2 lo{1e30f}, hi{-1e30f};
  for (size_t i = 0; i < p.size(); ++i) {
    // The extra pixel leaves room for the antialiased rim, which reaches half a pixel beyond the
    // radius.
    lo = glm::min(lo, p[i] - glm::vec2(r[i] + 1));
    hi = glm::max(hi, p[i] + glm::vec2(r[i] + 1));
  }
  // A far negative low edge and a far positive high edge are cut to a million before the cast, as
  // converting a float that an int cannot hold is undefined.
  x0 = std::max(clipX0, static_cast<int>(std::floor(std::max(lo.x, -1e6f))));
  y0 = std::max(clipY0, static_cast<int>(std::floor(std::max(lo.y, -1e6f))));
  const int x1 = std::min(clipX1, static_cast<int>(std::ceil(std::min(hi.x, 1e6f))));
  const int y1 = std::min(clipY1, static_cast<int>(std::ceil(std::min(hi.y, 1e6f))));
  if (x1 <= x0 || y1 <= y0) return false;
  w = x1 - x0;
  h = y1 - y0;
  const int bw = w, bh = h;
  const size_t n = static_cast<size_t>(bw) * static_cast<size_t>(bh);
  // Alpha must start at zero for the strongest-value test below. Colour needs no clearing because
  // Blend reads it only where alpha is set.
  alpha.assign(n, 0.0f);
  color.resize(n);
  // Low at the box width and high at -1 mark an empty row, and the first inked pixel replaces
  // both.
  rowLo.assign(static_cast<size_t>(bh), bw);
  rowHi.assign(static_cast<size_t>(bh), -1);

  // A single point becomes one segment from the point to itself, with d and dd zero.
  size_t segments = p.size() == 1 ? 1 : p.size() - 1;
  for (size_t s = 0; s < segments; ++s) {
    size_t j = p.size() == 1 ? 0 : s + 1;
    glm::vec2 a = p[s], d = p[j] - p[s];
    float ra = r[s], rb = r[j];
    float dd = glm::dot(d, d);
    float rr = std::max(ra, rb) + 1;
    int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, p[j].x) - rr)));
    int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, p[j].y) - rr)));
    int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, p[j].x) + rr)));
    int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, p[j].y) + rr)));
    const Color& ca = c[s];
    const Color& cb = c[j];
    for (int y = sy0; y < sy1; ++y) {
      float qy = static_cast<float>(y) + 0.5f;
      // The round-capped segment is convex: on this row it covers one run of
      // columns, within the part of the segment no further than rr from the row.
      float t0 = 0, t1 = 1;
      // With a.y 10, d.y 20, rr 3 and qy 20.5, t runs from 0.375 to 0.675; if a.x is 0 and d.x 40,
      // the row needs only columns around 15 to 27, plus the margin. A nearly horizontal segment
      // keeps the full 0 to 1, which avoids dividing by almost zero.
      if (std::abs(d.y) > 1e-6f) {
        float ta = (qy - rr - a.y) / d.y, tb = (qy + rr - a.y) / d.y;
        t0 = std::max(0.0f, std::min(ta, tb));
        t1 = std::min(1.0f, std::max(ta, tb));
        if (t0 > t1) continue;
      }
      float ex0 = a.x + t0 * d.x, ex1 = a.x + t1 * d.x;
      int rx0 = std::max(sx0, static_cast<int>(std::floor(std::min(ex0, ex1) - rr - 1)));
      int rx1 = std::min(sx1, static_cast<int>(std::ceil(std::max(ex0, ex1) + rr + 1)));
      if (rx1 <= rx0) continue;
      size_t row = static_cast<size_t>(y - y0) * static_cast<size_t>(bw);
      int& inkLo = rowLo[static_cast<size_t>(y - y0)];
      int& inkHi = rowHi[static_cast<size_t>(y - y0)];
      for (int x = rx0; x < rx1; ++x) {
        glm::vec2 q{static_cast<float>(x) + 0.5f, qy};
        glm::vec2 aq = q - a;
        // Clamping t to the ends is what makes the caps round. A dot has dd zero and takes t 0,
        // avoiding a division by zero.
        float t = dd > 0 ? std::clamp(glm::dot(aq, d) / dd, 0.0f, 1.0f) : 0.0f;
        glm::vec2 e = aq - d * t;
        float dist2 = e.x * e.x + e.y * e.y;
        float rad = ra + (rb - ra) * t;
        // Coverage falls from 1 to 0 across one pixel centred on the radius: for radius 3 it is
        // full up to 2.5, none from 3.5, and 0.3 at distance 3.2.
        float outer = rad + 0.5f, inner = rad - 0.5f;
        if (dist2 >= outer * outer) continue;
        // Only the pixel-wide rim needs the distance itself.
        float cov = inner > 0 && dist2 <= inner * inner ? 1.0f : std::clamp(outer - std::sqrt(dist2), 0.0f, 1.0f);
        if (cov <= 0) continue;
        float a8 = ca.a + (cb.a - ca.a) * t;
        float value = cov * a8;
        size_t k = row + static_cast<size_t>(x - x0);
        // On a tie the earlier segment keeps its colour. Zero values stop here too, so the row
        // ranges only grow for pixels with ink.
        if (value <= alpha[k]) continue;
        inkLo = std::min(inkLo, x - x0);
        inkHi = std::max(inkHi, x - x0);
        alpha[k] = value;
        color[k] = (static_cast<uint32_t>(Byte(ca.r + (cb.r - ca.r) * t)) << 16) |
                         (static_cast<uint32_t>(Byte(ca.g + (cb.g - ca.g) * t)) << 8) |
                         static_cast<uint32_t>(Byte(ca.b + (cb.b - ca.b) * t));
      }
    }
  }
  return true;
}

void StrokeRaster::Blend(const pixels::PixelTarget& target) const {
  for (int y = 0; y < h; ++y) {
    const int inkFrom = rowLo[static_cast<size_t>(y)], inkTo = rowHi[static_cast<size_t>(y)];
    if (inkTo < inkFrom) continue;
    // Shifted by x0 so that the box-relative column x indexes the target row directly.
    uint32_t* out = target.Row(y0 + y) + x0;
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = inkFrom; x <= inkTo; ++x) {
      const uint32_t a8 = Byte(alpha[row + static_cast<size_t>(x)]);
      if (!a8) continue;
      out[x] = pixels::OverPremultiplied(pixels::Premultiplied(color[row + static_cast<size_t>(x)], a8), out[x]);
    }
  }
}

}  // namespace yoink
