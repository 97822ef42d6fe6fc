// The stroke's coverage on its own: a dot's solid middle and soft rim, a
// segment's colour mixed along it, overlaps that keep the strongest coverage
// instead of adding up, and the clip.

#include "engine/render/stroke_raster.h"

#include <gtest/gtest.h>

namespace yoink {
namespace {

float At(const StrokeRaster& s, int x, int y) {
  if (x < s.x0 || y < s.y0 || x >= s.x0 + s.w || y >= s.y0 + s.h) return 0;
  return s.alpha[size_t(y - s.y0) * size_t(s.w) + size_t(x - s.x0)];
}

TEST(StrokeRaster, ADotIsSolidInsideSoftAtItsRimAndClearOutside) {
  StrokeRaster s;
  ASSERT_TRUE(s.Rasterise({{50.5f, 50.5f}}, {6.0f}, {Color{1, 0, 0, 1}}, 0, 0, 100, 100));
  EXPECT_FLOAT_EQ(At(s, 50, 50), 1.0f);
  EXPECT_FLOAT_EQ(At(s, 53, 50), 1.0f);
  EXPECT_NEAR(At(s, 56, 50), 0.5f, 1e-4f);  // its centre 6 px out, on the radius: half covered
  EXPECT_EQ(At(s, 58, 50), 0.0f);
  EXPECT_EQ(At(s, 50, 58), 0.0f);
  // Each row's inked columns hold every inked pixel of that row.
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.alpha[size_t(y) * size_t(s.w) + size_t(x)] > 0) {
        EXPECT_GE(x, s.rowLo[size_t(y)]);
        EXPECT_LE(x, s.rowHi[size_t(y)]);
      }
}

TEST(StrokeRaster, ASegmentMixesItsColoursAndOverlapsKeepTheStrongest) {
  StrokeRaster s;
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
  // There and back over the same line: the overlap must not add up past either.
  ASSERT_TRUE(s.Rasterise({{10.5f, 20.5f}, {90.5f, 20.5f}, {10.5f, 20.5f}}, {4, 4, 4}, {red, blue, red}, 0, 0, 100, 40));
  EXPECT_FLOAT_EQ(At(s, 10, 20), 1.0f);  // both passes give it 1: it stays 1
  const size_t mid = size_t(20 - s.y0) * size_t(s.w) + size_t(50 - s.x0);
  EXPECT_NEAR(s.alpha[mid], 0.75f, 0.02f);  // alpha half way from 1 to 0.5
  EXPECT_EQ((s.color[mid] >> 16) & 255, s.color[mid] & 255);  // red and blue half and half
  EXPECT_EQ((s.color[mid] >> 16) & 255, 128u);
}

TEST(StrokeRaster, NothingOutsideTheClipOrWithNoRadius) {
  StrokeRaster s;
  EXPECT_FALSE(s.Rasterise({{-50, -50}}, {5}, {Color{1, 1, 1, 1}}, 0, 0, 100, 100));
  EXPECT_FALSE(s.Rasterise({{50, 50}}, {0}, {Color{1, 1, 1, 1}}, 0, 0, 100, 100));
  ASSERT_TRUE(s.Rasterise({{0, 50}}, {10}, {Color{1, 1, 1, 1}}, 0, 0, 100, 100));
  EXPECT_EQ(s.x0, 0);  // cut at the clip's left edge
}

}  // namespace
}  // namespace yoink
