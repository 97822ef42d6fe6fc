#pragma once
// The coverage of a stroke: the union of round-capped segments through points,
// each with its own radius and colour (mixed along each segment), rasterised
// into a box of pixels. Each pixel keeps the strongest coverage any segment
// gives it, so overlaps are not counted twice; edges are antialiased over one
// pixel; the box is then blended once. Free of SDL.

#include "engine/core/color.h"
#include "engine/render/pixels.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace yoink {

struct StrokeRaster {
  // Rasterises the stroke through `points` (one point: a dot) with `radii` and
  // `colors` per point, in pixels, inside the clip [clipX0, clipX1) x [clipY0,
  // clipY1). False, with nothing to draw, when no part of it is inside or every
  // radius is (nearly) zero.
  bool Rasterise(const std::vector<glm::vec2>& points, const std::vector<float>& radii, const std::vector<Color>& colors,
                 int clipX0, int clipY0, int clipX1, int clipY1);
  // Blends the last stroke rasterised over `target`, only where there is ink.
  // The box lies inside the clip it was rasterised with, which must lie inside
  // the target's pixels.
  void Blend(const pixels::PixelTarget& target) const;

  int x0 = 0, y0 = 0, w = 0, h = 0;  // the box, in output pixels
  std::vector<float> alpha;          // coverage times the colour's alpha, w * h, row by row
  std::vector<uint32_t> color;       // the colour bytes (0x00RRGGBB) where alpha is set
  std::vector<int> rowLo, rowHi;     // inked columns of each row, relative to the box (hi < lo: none)
};

}  // namespace yoink
