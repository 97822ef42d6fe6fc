// Sprite renderers on a headless frame: where they land, tint and alpha, flips
// and rotation, and which one is on top.

#include "engine/render/world_clip.h"
#include "tests/engine/render/render_test_util.h"

#include <glm/gtc/matrix_transform.hpp>

namespace yoink {
namespace {

using render_test::Headless;
using render_test::kCream;
using render_test::Near;
using render_test::Over;

// Pure colours differ by a full channel, far beyond the tolerance of Near, so one quadrant or
// square cannot pass for another.
const Color kRed = Color::FromBytes(255, 0, 0), kGreen = Color::FromBytes(0, 255, 0), kBlue = Color::FromBytes(0, 0, 255),
            kYellow = Color::FromBytes(255, 255, 0);

// Half-transparent red keeps cream's full red and halves its green and blue, from 246 and 229 to
// about 123 and 115.
TEST(RenderSprite, DrawsAtItsTransformWithTintAndAlpha) {
  Headless h;
  // World y points up and screen y down. From the centre (540, 960), x = 1 moves 100 px right to
  // 640 and y = -2 moves 200 px down to 1160.
  h.AddSprite("Square", "Sprites/square", {1, -2, 0}, Color{1, 0, 0, 0.5f});
  h.Frame();
  // 100 px per unit: the 1-unit square spans 590..690 x 1110..1210 on screen.
  EXPECT_TRUE(Near(h.Pixel(640, 1160), Over({1, 0, 0, 0.5f}, kCream)));
  // This point is 2 px inside the top left corner, and the next two are 3 px outside the left and
  // bottom edges. Together they pin the edges down without touching the boundary pixels.
  EXPECT_TRUE(Near(h.Pixel(592, 1112), Over({1, 0, 0, 0.5f}, kCream)));
  EXPECT_TRUE(Near(h.Pixel(587, 1160), kCream));
  EXPECT_TRUE(Near(h.Pixel(640, 1213), kCream));
}

// The pivot, not the middle of the picture, lands on the object's position, and scaling grows the
// quad away from it.
TEST(RenderSprite, ScaleAndPivotPlaceTheQuad) {
  Headless h;
  // foot.svg: 200x100 px at 200 px per unit (1 x 0.5 units), pivot at its bottom centre.
  SpriteRenderer* sr = h.AddSprite("Foot", "Sprites/foot", {0, 0, 0});
  // Doubling the scale turns 1 x 0.5 units into 2 x 1. The bottom edge stays on y = 0 because the
  // pivot lies on it.
  sr->GetTransform().SetLocalScale({2, 2, 1});
  h.Frame();
  // 2 x 1 units standing on y = 0: x 440..640, y 860..960 on screen.
  EXPECT_TRUE(Near(h.Pixel(445, 865), Color::Black()));
  EXPECT_TRUE(Near(h.Pixel(635, 955), Color::Black()));
  // This point is 5 px below the pivot line, so a quad centred on its position would cover it and
  // fail here.
  EXPECT_TRUE(Near(h.Pixel(540, 965), kCream));
  EXPECT_TRUE(Near(h.Pixel(645, 900), kCream));
}

// The unturned picture is red and green on top, blue and yellow below. The flip is applied before
// the rotation, which the last row tells apart: flipping x gives green, red / yellow, blue, and a
// quarter turn anticlockwise makes that red, blue / green, yellow. Rotating first would put yellow
// at the top left.
TEST(RenderSprite, FlipsAndRotationMoveTheQuadrants) {
  struct Case {
    bool flipX, flipY;
    float degrees;
    Color topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {false, false, 0, kRed, kGreen, kBlue, kYellow},
      {true, false, 0, kGreen, kRed, kYellow, kBlue},
      {false, true, 0, kBlue, kYellow, kRed, kGreen},
      {true, true, 0, kYellow, kBlue, kGreen, kRed},
      {false, false, 90, kGreen, kYellow, kRed, kBlue},  // a quarter turn anticlockwise
      {false, false, 180, kYellow, kBlue, kGreen, kRed},
      {true, false, 90, kRed, kBlue, kGreen, kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY << " rotation " << c.degrees);
    Headless h;
    SpriteRenderer* sr = h.AddSprite("Quad", "Sprites/quad");
    sr->flipX = c.flipX;
    sr->flipY = c.flipY;
    sr->GetTransform().SetEulerAngles({0, 0, c.degrees});
    h.Frame();
    // The four samples are 25 px from the centre (540, 960) both ways, one in the middle of each
    // quadrant.
    EXPECT_TRUE(Near(h.Pixel(515, 935), c.topLeft));
    EXPECT_TRUE(Near(h.Pixel(565, 935), c.topRight));
    EXPECT_TRUE(Near(h.Pixel(515, 985), c.bottomLeft));
    EXPECT_TRUE(Near(h.Pixel(565, 985), c.bottomRight));
  }
}

// The layer decides first, so order 0 in Foreground beats order 100 in Default. The order counts
// only within one layer, and creation order settles what is left.
TEST(RenderSprite, SortsByLayerThenOrderThenCreation) {
  struct Case {
    SortingLayer firstLayer;
    int firstOrder;
    SortingLayer secondLayer;
    int secondOrder;
    bool firstOnTop;
  };
  const Case cases[] = {
      {SortingLayer::Default, 0, SortingLayer::Default, 0, false},  // ties: the later one is drawn over
      {SortingLayer::Default, 1, SortingLayer::Default, 0, true},
      {SortingLayer::Default, -5, SortingLayer::Default, -4, false},
      {SortingLayer::Foreground, 0, SortingLayer::Default, 100, true},
      {SortingLayer::Default, 0, SortingLayer::Background, 100, true},
      {SortingLayer::Effects, 0, SortingLayer::UI, -100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.firstLayer) << "/" << c.firstOrder << " vs "
                                    << static_cast<int>(c.secondLayer) << "/" << c.secondOrder);
    Headless h;
    SpriteRenderer* a = h.AddSprite("A", "Sprites/square", {0, 0, 0}, kRed);
    // B is created after A at the same place. With equal layer and order it must therefore be the
    // one seen.
    SpriteRenderer* b = h.AddSprite("B", "Sprites/square", {0, 0, 0}, kBlue);
    a->sortingLayer = c.firstLayer;
    a->orderInLayer = c.firstOrder;
    b->sortingLayer = c.secondLayer;
    b->orderInLayer = c.secondOrder;
    h.Frame();
    // Both squares are opaque and cover the screen centre, so this one pixel tells which was drawn
    // last.
    EXPECT_TRUE(Near(h.Pixel(540, 960), c.firstOnTop ? kRed : kBlue));
  }
}

// Three separate ways to hide a sprite, set 3 units apart so that each has its own pixel to check.
// A disabled renderer, an inactive object and an alpha of 0 must all leave the background as it
// was.
TEST(RenderSprite, HiddenWhenDisabledInactiveOrFullyTransparent) {
  Headless h;
  SpriteRenderer* a = h.AddSprite("A", "Sprites/square", {-3, 0, 0}, kRed);
  SpriteRenderer* b = h.AddSprite("B", "Sprites/square", {0, 0, 0}, kRed);
  SpriteRenderer* c = h.AddSprite("C", "Sprites/square", {3, 0, 0}, kRed.WithAlpha(0));
  a->SetEnabled(false);
  b->Object().SetActive(false);
  h.Frame();
  EXPECT_TRUE(Near(h.PixelAtWorld({-3, 0}), kCream));
  EXPECT_TRUE(Near(h.PixelAtWorld({0, 0}), kCream));
  EXPECT_TRUE(Near(h.PixelAtWorld({3, 0}), kCream));
  (void)c;
}

TEST(RenderSprite, OverlayDrawsInCanvasSpaceOverTheWorldInsideTheLetterbox) {
  // A 9:16 view in 1000 px of height is 1000 * 9 / 16 = 562.5 px wide. That leaves (1000 - 562.5)
  // / 2 = 218.75 px for the bar on either side.
  Headless h(1000, 1000);  // a square output: the 9:16 view is letterboxed
  h.AddSprite("World", "Sprites/square", {0, 0, 0}, kRed);
  Sprite quad = h.renderer->Sprites().Get("Sprites/quad");
  // The callback runs during Frame, not here. It holds the sprite by reference, so the sprite must
  // stay alive until the frame has been drawn.
  h.renderer->AddOverlay(10, [&](RenderContext& rc) {
    // An overlay starts in canvas space, where coordinates run to 1080 x 1920 whatever the size of
    // the output.
    EXPECT_EQ(rc.Space(), DrawSpace::Canvas);
    rc.DrawSprite(quad, Rect{0, 0, 1080, 1920});  // the whole canvas
  });
  h.Frame();
  Rect v = h.renderer->ViewRect();
  EXPECT_FLOAT_EQ(v.h, 1000);
  EXPECT_NEAR(v.w, 562.5f, 0.5f);
  // The tolerance of a pixel lets the view start on a whole pixel near 218.75.
  EXPECT_NEAR(v.x, 218.0f, 1.0f);
  EXPECT_TRUE(Near(h.Pixel(v.x + 10, 10), kRed));                // the overlay covers the world
  // The quad's bottom right quadrant is yellow, so finding it 10 px from the view's far corner
  // shows the canvas stretched over the full view.
  EXPECT_TRUE(Near(h.Pixel(v.x + v.w - 10, 990), kYellow));
  EXPECT_TRUE(Near(h.Pixel(5, 500), Color::Black()));            // the bars stay clear
  EXPECT_TRUE(Near(h.Pixel(995, 500), Color::Black()));
}

TEST(RenderSprite, ContextDrawSpriteWithAMatrixMatchesTheRenderer) {
  // A drawable outside the component set draws through the same call.
  Headless h;
  Sprite quad = h.renderer->Sprites().Get("Sprites/quad");
  h.renderer->AddOverlay(0, [&](RenderContext& rc) {
    // Without this switch the matrix below would be read in canvas units, because overlays start
    // in canvas space.
    rc.SetSpace(DrawSpace::World);
    // Two units left of the centre is screen x = 540 - 200 = 340, so the samples at 315 and 365
    // fall in the left and right halves.
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(-2, 0, 0));
    // The two flags are flipX and flipY. Flipping x swaps the top row, so green is expected on the
    // left and red on the right.
    rc.DrawSprite(quad, m, Color::White(), true, false);
  });
  h.Frame();
  EXPECT_TRUE(Near(h.Pixel(315, 935), kGreen));
  EXPECT_TRUE(Near(h.Pixel(365, 935), kRed));
}

}  // namespace
}  // namespace yoink

namespace yoink {
namespace {

// A world clip on a parent shows its children's sprites only inside its
// rectangle, the nearest enabled clip wins, and a disabled one clips nothing.
TEST(RenderSprite, WorldClipShowsDescendantsOnlyInsideItsRectangle) {
  render_test::Headless h;
  GameObject* frame = h.engine.GetScene().CreateObject("Frame");
  auto* clip = frame->AddComponent<WorldClip>();
  // The clip is a half-unit square in the middle of the one-unit sprite, so a ring a quarter of a
  // unit wide is cut off all round.
  clip->min = {-0.25f, -0.25f};
  clip->max = {0.25f, 0.25f};
  SpriteRenderer* inside = h.AddSprite("Square", "Sprites/square", {0, 0, 0}, Color::FromBytes(255, 0, 0));
  inside->GetTransform().SetParent(&frame->GetTransform(), true);
  // This square is not a child of the frame, so the clip must leave it whole.
  h.AddSprite("Other", "Sprites/square", {3, 0, 0}, Color::FromBytes(0, 0, 255));
  h.Frame();
  EXPECT_TRUE(render_test::Near(h.PixelAtWorld({0, 0}), Color::FromBytes(255, 0, 0)));
  // 0.4 is inside the sprite, which reaches 0.5, but outside the clip, which ends at 0.25.
  EXPECT_TRUE(render_test::Near(h.PixelAtWorld({0.4f, 0}), render_test::kCream)) << "clipped away";
  EXPECT_TRUE(render_test::Near(h.PixelAtWorld({0, -0.4f}), render_test::kCream)) << "clipped away";
  EXPECT_TRUE(render_test::Near(h.PixelAtWorld({3.4f, 0}), Color::FromBytes(0, 0, 255))) << "not under the clip";

  // A nearer clip on the sprite itself takes over.
  auto* own = inside->Object().AddComponent<WorldClip>();
  // This rectangle keeps the right half of the sprite. It reaches beyond the parent's clip on the
  // right and stops short of it on the left.
  own->min = {0.0f, -0.5f};
  own->max = {0.5f, 0.5f};
  h.Frame();
  // The point lies inside the parent's rectangle but outside the sprite's own one, so the own clip
  // must be in force.
  EXPECT_TRUE(render_test::Near(h.PixelAtWorld({-0.2f, 0}), render_test::kCream));
  // The point lies inside the own rectangle but outside the parent's. It is drawn, so the nearer
  // clip replaces the parent's and is not intersected with it.
  EXPECT_TRUE(render_test::Near(h.PixelAtWorld({0.4f, 0.4f}), Color::FromBytes(255, 0, 0)));

  // Both have to go off: with just the nearer one disabled, the parent's clip would apply again
  // and still hide the corner checked below.
  own->SetEnabled(false);
  clip->SetEnabled(false);
  h.Frame();
  EXPECT_TRUE(render_test::Near(h.PixelAtWorld({-0.4f, -0.4f}), Color::FromBytes(255, 0, 0)));
}

}  // namespace
}  // namespace yoink
