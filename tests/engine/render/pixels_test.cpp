// The headless renderer's pixel arithmetic against the plain formulas it stands
// for, and the run-length view of a picture.

#include "engine/render/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace yoink::pixels {
namespace {

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 255; }

TEST(Pixels, ByteProductsRoundLikeTheFormulaForEveryPair) {
  for (uint32_t x = 0; x < 256; ++x)
    for (uint32_t y = 0; y < 256; ++y)
      ASSERT_EQ(Mul255(x, y), static_cast<uint32_t>(std::lround(x * y / 255.0))) << x << " * " << y;
}

TEST(Pixels, PremultiplyingScalesTheColourAndKeepsTheAlpha) {
  EXPECT_EQ(Premultiplied(0x12F08040u, 255), 0xFFF08040u);  // opaque: as it is, the old top byte ignored
  EXPECT_EQ(Premultiplied(0x00F08040u, 0), 0u);
  EXPECT_EQ(Premultiplied(0x00FF8000u, 128), 0x80804000u);
}

// "Over" of premultiplied colour: out = src + dst * (1 - src alpha), per channel,
// within one step of rounding; opaque ink replaces, clear ink leaves the pixel.
TEST(Pixels, OverMatchesTheFormulaAndItsEnds) {
  const uint32_t dst = 0xFF3D2B4Fu;
  for (uint32_t a : {0u, 1u, 64u, 128u, 200u, 254u, 255u})
    for (uint32_t rgb : {0x000000u, 0xF28C38u, 0xFFFFFFu}) {
      const uint32_t src = Premultiplied(rgb, a);
      const uint32_t out = OverPremultiplied(src, dst);
      for (int shift : {0, 8, 16, 24}) {
        const double want = Channel(src, shift) + Channel(dst, shift) * (255 - a) / 255.0;
        EXPECT_LE(std::abs(double(Channel(out, shift)) - want), 1.0) << std::hex << src << " over " << dst << " at " << shift;
      }
    }
  EXPECT_EQ(OverPremultiplied(0xFF102030u, dst), 0xFF102030u);
  EXPECT_EQ(OverPremultiplied(0u, dst), dst);
}

TEST(Pixels, MixAndTintReachTheirEnds) {
  const uint32_t p = 0xFF204060u, q = 0x80402010u;
  EXPECT_EQ(Mix(p, q, 0), p);
  EXPECT_EQ(Mix(p, q, 128), 0xBF303038u);
  EXPECT_EQ(Tinted(p, 255, 255, 255, 255), p);
  EXPECT_EQ(Tinted(p, 255, 0, 255, 255), 0xFF200060u);
  EXPECT_EQ(Tinted(p, 255, 255, 255, 0), 0u);
}

// Rows split into runs of opaque and of partly clear ink; clear pixels belong to
// no run, and each row's runs are found through rowStart.
TEST(Pixels, SpanImageListsEachRowsRunsOfInk) {
  const uint32_t O = 0xFF112233u, H = 0x80080808u, C = 0;
  const uint32_t picture[] = {C, O, O, H, C, O, 99,  // the last column is outside the 6-wide picture
                              C, C, C, C, C, C, 99,
                              H, H, O, O, O, H, 99};
  SpanImage s;
  s.Build(picture, 7, 6, 3);
  ASSERT_EQ(s.rowStart, (std::vector<int>{0, 3, 3, 6}));
  auto run = [&](size_t i) { return std::tuple(s.runs[i].x, s.runs[i].len, s.runs[i].opaque); };
  EXPECT_EQ(run(0), std::tuple(1, 2, true));
  EXPECT_EQ(run(1), std::tuple(3, 1, false));
  EXPECT_EQ(run(2), std::tuple(5, 1, true));
  EXPECT_EQ(run(3), std::tuple(0, 2, false));
  EXPECT_EQ(run(4), std::tuple(2, 3, true));
  EXPECT_EQ(run(5), std::tuple(5, 1, false));
}

}  // namespace
}  // namespace yoink::pixels
