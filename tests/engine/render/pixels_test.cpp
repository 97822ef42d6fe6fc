// The headless renderer's pixel arithmetic against the plain formulas it stands
// for, the run-length view of a picture, and the drawing on a small image: fills,
// span copies and the bilinear sampler at their edges and clips.

#include "engine/render/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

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

// A small image to draw on, filled with one colour, with a clip of its own.
struct Canvas {
  int w, h;
  std::vector<uint32_t> px;
  PixelRect clip;
  Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(width) * size_t(height), fill), clip{0, 0, width, height} {}
  PixelTarget Target() { return {px.data(), w, clip, glm::ivec2(0)}; }
  uint32_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

constexpr uint32_t kCream = 0xFFFFF6E5u;

TEST(Pixels, PremultiplyingAPictureAddsAClearBorder) {
  const uint32_t argb[] = {0xFFF28C38u, 0x80FF8000u, 99,  // the pitch is 3, the picture 2 wide
                           0x00FFFFFFu, 0xFF000000u, 99};
  const std::vector<uint32_t> out = PremultiplyWithBorder(argb, 3, 2, 2);
  ASSERT_EQ(out.size(), 16u);  // (2 + 2) x (2 + 2)
  EXPECT_EQ(out, (std::vector<uint32_t>{0, 0, 0, 0,                         //
                                        0, 0xFFF28C38u, 0x80804000u, 0,     //
                                        0, 0, 0xFF000000u, 0,               // clear ink is all zero
                                        0, 0, 0, 0}));
}

// The pixels whose centres a box covers: corners round to the nearest edge.
// Opaque colour replaces; see-through colour goes over, premultiplied; the clip holds.
TEST(Pixels, FillCoversThePixelsWhoseCentresItHoldsWithinTheClip) {
  Canvas c(8, 6, kCream);
  c.clip = {0, 0, 6, 6};
  Fill(c.Target(), {1.6f, 0.6f}, {3.5f, 2.4f}, Color::FromBytes(0x3D, 0x2B, 0x4F));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(c.At(x, y), x >= 2 && x < 4 && y >= 1 && y < 2 ? 0xFF3D2B4Fu : kCream) << x << "," << y;
  Fill(c.Target(), {4, 3}, {20, 5}, Color::FromBytes(0xE5, 0x48, 0x4D, 128));
  const uint32_t half = OverPremultiplied(Premultiplied(0xE5484Du, 128), kCream);
  EXPECT_EQ(c.At(4, 3), half);
  EXPECT_EQ(c.At(5, 4), half);
  EXPECT_EQ(c.At(6, 3), kCream);  // outside the clip
  EXPECT_EQ(c.At(4, 5), kCream);
  EXPECT_EQ(c.At(3, 3), kCream);
}

// A span copy lands pixel for pixel at its corner: opaque ink replaces, half
// ink goes over premultiplied, clear ink leaves the image; a tint scales the
// ink; nothing outside the clip changes, on any side.
TEST(Pixels, BlitCopiesRunsAtTheCornerTintedAndClipped) {
  const uint32_t O = 0xFF112233u, H = Premultiplied(0xF28C38u, 128), C = 0;
  const uint32_t picture[] = {O, H, C,  //
                              C, O, O,  //
                              H, C, O};
  SpanImage img;
  img.Build(picture, 3, 3, 3);
  auto expected = [&](int px, int py, glm::ivec2 at, uint32_t (*ink)(uint32_t)) {
    const int sx = px - at.x, sy = py - at.y;
    if (sx < 0 || sy < 0 || sx >= 3 || sy >= 3) return kCream;
    const uint32_t s = ink(picture[sy * 3 + sx]);
    return s >> 24 ? OverPremultiplied(s, kCream) : kCream;
  };
  auto plain = [](uint32_t p) { return p; };
  auto reddish = [](uint32_t p) { return Tinted(p, 255, 0, 0, 128); };
  struct Case {
    const char* what;
    glm::ivec2 at;
    PixelRect clip;
    Color tint;
    uint32_t (*ink)(uint32_t);
  };
  const Case cases[] = {
      {"inside", {2, 1}, {0, 0, 7, 6}, Color::White(), plain},
      {"cut by the left and top of the image", {-1, -2}, {0, 0, 7, 6}, Color::White(), plain},
      {"cut by the clip on the right and bottom", {4, 3}, {0, 0, 6, 5}, Color::White(), plain},
      {"cut by a clip inside", {1, 1}, {2, 2, 2, 2}, Color::White(), plain},
      {"tinted", {2, 1}, {0, 0, 7, 6}, Color{1, 0, 0, 128 / 255.0f}, reddish},
  };
  for (const Case& k : cases) {
    Canvas c(7, 6, kCream);
    c.clip = k.clip;
    Blit(img, k.at, Tint::Of(k.tint), c.Target());
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const bool inClip = x >= k.clip.x && x < k.clip.x + k.clip.w && y >= k.clip.y && y < k.clip.y + k.clip.h;
        EXPECT_EQ(c.At(x, y), inClip ? expected(x, y, k.at, k.ink) : kCream) << k.what << " at " << x << "," << y;
      }
  }
}

// The sampler's ground truth: a picture drawn at its own size on whole pixels is
// a copy; shifted half a pixel each pixel is the mean of two texels, and the
// edges fade into the clear border; mirrored it reads backwards; a flat
// parallelogram draws nothing; the clip holds.
TEST(Pixels, SampleQuadCopiesMixesFadesMirrorsAndClips) {
  const uint32_t A = 0xFF204060u, B = 0xFF6080A0u, D = Premultiplied(0xF28C38u, 128), E = 0xFF000000u;
  const std::vector<uint32_t> pic = PremultiplyWithBorder(std::vector<uint32_t>{A, B, 0x80F28C38u, E}.data(), 2, 2, 2);
  const BorderedImage img{pic.data(), 2, 2};
  const Tint white = Tint::Of(Color::White());

  Canvas copy(6, 5, kCream);
  SampleQuad(img, {2, 1}, {2, 0}, {0, 2}, white, copy.Target());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      uint32_t want = kCream;
      if (x == 2 && y == 1) want = A;
      if (x == 3 && y == 1) want = B;
      if (x == 2 && y == 2) want = OverPremultiplied(D, kCream);
      if (x == 3 && y == 2) want = E;
      EXPECT_EQ(copy.At(x, y), want) << "copy at " << x << "," << y;
    }

  Canvas shifted(6, 5, 0u);  // on clear pixels, so what is drawn is the sample itself
  SampleQuad(img, {1.5f, 1}, {2, 0}, {0, 2}, white, shifted.Target());
  EXPECT_EQ(shifted.At(2, 1), Mix(A, B, 128));
  EXPECT_EQ(shifted.At(1, 1), Mix(0u, A, 128));  // the left edge: half of A, half clear
  EXPECT_EQ(shifted.At(3, 1), Mix(B, 0u, 128));
  EXPECT_EQ(shifted.At(0, 1), 0u);
  EXPECT_EQ(shifted.At(4, 1), 0u);

  Canvas mirrored(6, 5, kCream);
  SampleQuad(img, {4, 1}, {-2, 0}, {0, 2}, white, mirrored.Target());
  EXPECT_EQ(mirrored.At(3, 1), A);
  EXPECT_EQ(mirrored.At(2, 1), B);
  EXPECT_EQ(mirrored.At(3, 2), OverPremultiplied(D, kCream));
  EXPECT_EQ(mirrored.At(2, 2), E);

  Canvas flat(6, 5, kCream), clipped(6, 5, kCream);
  SampleQuad(img, {2, 1}, {2, 0}, {4, 0}, white, flat.Target());
  EXPECT_EQ(flat.px, std::vector<uint32_t>(30, kCream));
  clipped.clip = {3, 0, 3, 2};
  SampleQuad(img, {2, 1}, {2, 0}, {0, 2}, white, clipped.Target());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(clipped.At(x, y), x == 3 && y == 1 ? B : kCream) << "clipped at " << x << "," << y;
}

// A sample drawn into an image whose first pixel is not output pixel (0, 0):
// the renderer keeps turned sprites in such images of their own.
TEST(Pixels, SampleQuadWritesThroughTheTargetsOrigin) {
  const std::vector<uint32_t> pic = PremultiplyWithBorder(std::vector<uint32_t>{0xFF3D2B4Fu}.data(), 1, 1, 1);
  std::vector<uint32_t> px(9, 0u);
  SampleQuad({pic.data(), 1, 1}, {-4, 7}, {1, 0}, {0, 1}, Tint::Of(Color::White()),
             PixelTarget{px.data(), 3, PixelRect{-5, 6, 3, 3}, glm::ivec2(-5, 6)});
  EXPECT_EQ(px, (std::vector<uint32_t>{0, 0, 0, 0, 0xFF3D2B4Fu, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace yoink::pixels
