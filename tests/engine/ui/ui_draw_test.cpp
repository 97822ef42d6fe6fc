// What the canvas draws: order, colours with tints and group alpha, what is
// left out, and the draw calls made through a recording render context.

#include "engine/render/render_context.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_util.h"

namespace yoink {
namespace {

// Lists what the canvases would draw from their current state, with no render context involved.
// Items fills a new vector on each call, so a test can change the scene and compare a fresh list
// with what it expected before.
struct UiDraw : uitest::UiFixture {
  std::vector<UiDrawItem> Items() {
    std::vector<UiDrawItem> out;
    ui.CollectDrawItems(out);
    return out;
  }
  // Anchors from 0 to 1 with a zero size delta make the image fill its parent, so images under one
  // parent overlap completely and only their order tells them apart.
  Image* MakeImage(GameObject* parent, const char* name, Color c) {
    auto* img = Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->Object().AddComponent<Image>();
    img->SetColor(c);
    return img;
  }
};

TEST_F(UiDraw, HierarchyOrderCanvasOrderAndGroupAlpha) {
  Image* back = MakeImage(canvasObj, "Back", Color::FromBytes(255, 0, 0));
  GameObject* panel = &Rect(canvasObj, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->Object();
  auto* group = panel->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  Image* inner = MakeImage(panel, "Inner", Color{1, 1, 1, 0.8f});
  // Top is created before Low, yet Low must come out first: the sorting orders 5 and -5 decide,
  // not creation order. The fixture's own canvas, left at its default, has to land between them.
  GameObject* top = CreateUiObject(engine.GetScene(), "Top", nullptr);
  top->AddComponent<Canvas>()->SetSortingOrder(5);
  Image* over = MakeImage(top, "Over", Color::White());
  GameObject* low = CreateUiObject(engine.GetScene(), "Low", nullptr);
  low->AddComponent<Canvas>()->SetSortingOrder(-5);
  Image* under = MakeImage(low, "Under", Color::White());

  auto items = Items();
  // Panel carries a group but no graphic, so it adds no item of its own. The assert ends the test
  // on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].graphic, under);
  EXPECT_EQ(items[1].graphic, back);
  EXPECT_EQ(items[2].graphic, inner);
  EXPECT_EQ(items[3].graphic, over);
  EXPECT_FLOAT_EQ(items[2].color.a, 0.4f);  // 0.8 x the group's 0.5

  // Hidden things are left out: an inactive object, a disabled image, a group at alpha 0.
  back->Object().SetActive(false);
  over->SetEnabled(false);
  group->SetAlpha(0);
  items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].graphic, under);
}

// Records the calls the canvas makes.
struct RecordingContext : RenderContext {
  // Not parallel to rects: triangles, pops and matrix sprites add a call but no rectangle, so
  // equal indices match only up to the first of those.
  std::vector<std::string> calls;
  std::vector<Rect> rects;
  void SetSpace(DrawSpace) override {}
  DrawSpace Space() const override { return DrawSpace::Canvas; }
  float PixelsPerUnit() const override { return 1; }
  glm::vec2 CanvasSize() const override { return {1080, 1920}; }
  // The two sprite overloads record different names, so a test can tell a draw by matrix from a
  // draw by rectangle.
  void DrawSprite(const Sprite&, const glm::mat4&, Color, bool, bool) override { calls.push_back("sprite-model"); }
  void DrawSprite(const Sprite&, const Rect& r, Color, bool, bool) override {
    calls.push_back("sprite");
    rects.push_back(r);
  }
  void FillRect(const Rect& r, Color) override {
    calls.push_back("fill");
    rects.push_back(r);
  }
  void DrawTriangles(std::span<const DrawVertex> v, std::span<const int> idx, const Sprite*) override {
    // Vertex count first, then index count.
    calls.push_back("triangles " + std::to_string(v.size()) + " " + std::to_string(idx.size()));
  }
  // The overrides with empty bodies leave no trace, so a count of calls says nothing about
  // polylines, circles or ready-made text layouts.
  void DrawPolyline(std::span<const glm::vec2>, std::span<const float>, std::span<const Color>) override {}
  void FillCircle(glm::vec2, float, Color) override {}
  void DrawText(std::string_view text, const TextStyle& st, const Rect& r, Color) override {
    calls.push_back("text " + std::string(text) + " " + std::to_string(static_cast<int>(st.font.size)));
    rects.push_back(r);
  }
  void DrawText(const TextLayout&, glm::vec2, Color) override {}
  TextLayout Layout(std::string_view, const TextStyle&, glm::vec2) override { return {}; }
  void PushClip(const Rect& r) override {
    calls.push_back("push");
    rects.push_back(r);
  }
  void PopClip() override { calls.push_back("pop"); }
};

TEST_F(UiDraw, DrawsInCanvasPixelsWithYDown) {
  ui.SetScreenSize({540, 960});  // half-size view: canvas pixels are twice view pixels
  scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // In the y-up layout space of a canvas 1920 high this strip spans y 1720 to 1920; drawn with y
  // down it must become 0 to 200.
  RectTransform* bar = Rect(canvasObj, "Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});  // top strip
  bar->Object().AddComponent<Image>();
  auto* label = Rect(&bar->Object(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->Object().AddComponent<Text>();
  label->SetText("LEVEL 12");
  label->SetFontSize(64);
  auto* progress = Rect(canvasObj, "Progress", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 40})->Object().AddComponent<Image>();
  // A filled image goes out as triangles, unlike Bar, whose plain image is a single rectangle
  // fill.
  progress->SetImageType(ImageType::Filled);
  progress->SetFillAmount(0.25f);
  RecordingContext rc;
  Frames(1);
  ui.Draw(rc);
  // Parent, then its child, then the next sibling. Exactly three calls also means no clip was
  // pushed.
  ASSERT_EQ(rc.calls.size(), 3u);
  EXPECT_EQ(rc.calls[0], "fill");
  // Inside the fixture a bare Rect finds the helper method, so the type needs its namespace.
  EXPECT_EQ(rc.rects[0], (yoink::Rect{0, 0, 1080, 200}));  // the top of the canvas is y 0
  EXPECT_EQ(rc.calls[1], "text LEVEL 12 64");       // font size in canvas pixels
  EXPECT_EQ(rc.calls[2], "triangles 4 6");          // a quarter of the bar as one quad
}

}  // namespace
}  // namespace yoink
