// A window draws and presents a frame only when its picture would change: the
// same draws in the same places and colours are left out, anything else is drawn.


#include "tests/engine/render/render_test_util.h"

#include <functional>

namespace yoink {
namespace {

using render_test::FixtureOptions;

// What the test overlay draws; each case changes one thing of it.
struct Picture {
  // The defaults are the picture of the first frame. The clip covers the whole canvas, so at first
  // it cuts nothing off.
  Rect panel{100, 100, 300, 200};
  Color panelColor = Color::FromBytes(0xF2, 0x8C, 0x38);
  std::string label = "Level 12";
  Rect clip{0, 0, 1080, 1920};
  std::vector<glm::vec2> line{{0, 0}, {200, 300}};
  glm::vec3 spritePosition{0, 0, 0};
  Color spriteTint = Color::White();
};

// Sets up a real window with a camera, one sprite and one overlay, all fed from the picture
// member. If no window can be opened, the constructor stops early: renderer and sprite stay null,
// error holds the reason, and Frame must not be called.
struct WindowScene {
  WindowScene() : engine(FixtureOptions()) {
    RegisterRenderComponents(engine.Components());
    RendererOptions ro;
    ro.headless = false;
    ro.width = 270;
    ro.height = 480;
    ro.vsync = false;
    try {
      renderer = &engine.AddSystem(Renderer::Create(engine, ro));
    } catch (const std::runtime_error& e) {
      error = e.what();
      return;
    }
    GameObject* cam = engine.GetScene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* o = engine.GetScene().CreateObject("Square");
    sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = renderer->Sprites().Get("Sprites/square");
    // The callback reads the picture through this on each call, so a change to it shows in the
    // next frame without adding the overlay again.
    renderer->AddOverlay(0, [this](RenderContext& rc) {
      rc.PushClip(picture.clip);
      rc.FillRect(picture.panel, picture.panelColor);
      TextStyle st;
      st.font.size = 40;
      rc.DrawText(picture.label, st, picture.panel, Color::Black());
      const float width = 12;
      const Color ink = Color::Black();
      // A width and a colour for the whole line are passed as spans of length 1 over the two
      // locals.
      rc.DrawPolyline(picture.line, std::span<const float>(&width, 1), std::span<const Color>(&ink, 1));
      rc.PopClip();
    });
  }
  // Runs a frame; true when it was drawn.
  bool Frame() {
    // The position and tint are written again on every call, even when they are the same. Setting
    // an equal value must therefore not count as a change.
    sprite->GetTransform().SetPosition(picture.spritePosition);
    sprite->color = picture.spriteTint;
    // FrameCount goes up only for frames that were drawn, so comparing it before and after the
    // step tells a drawn frame from a skipped one.
    const uint64_t drawn = renderer->FrameCount();
    engine.Step(1.0f / 60.0f);
    return renderer->FrameCount() == drawn + 1;
  }

  Engine engine;
  Renderer* renderer = nullptr;
  SpriteRenderer* sprite = nullptr;
  Picture picture;
  std::string error;
};

TEST(RenderUnchangedFrames, OnlyFramesThatChangeThePictureAreDrawn) {
  WindowScene w;
  // Machines without a display cannot open the window, so the test is skipped there instead of
  // failing.
  if (!w.renderer) GTEST_SKIP() << "no video driver here: " << w.error;
  ASSERT_TRUE(w.Frame()) << "the first frame is always drawn";
  EXPECT_FALSE(w.Frame());
  EXPECT_FALSE(w.Frame());
  EXPECT_EQ(w.renderer->SkippedFrames(), 2u);

  // The changes pile up: each one is applied to the picture left by the one before, so a single
  // detail differs from the last drawn frame. Some are small on purpose, such as half a unit on a
  // line's end or 0.01 world units on the sprite.
  const std::pair<const char*, std::function<void(Picture&)>> changes[] = {
      {"a panel moved by a pixel", [](Picture& p) { p.panel.x += 1; }},
      {"a panel's colour", [](Picture& p) { p.panelColor.a = 0.5f; }},
      {"a label's text", [](Picture& p) { p.label = "Level 13"; }},
      {"a clip", [](Picture& p) { p.clip.h = 900; }},
      {"a line's point", [](Picture& p) { p.line.back().y += 0.5f; }},
      {"a sprite moved", [](Picture& p) { p.spritePosition.x += 0.01f; }},
      {"a sprite's tint", [](Picture& p) { p.spriteTint = Color::FromBytes(0xFF, 0xC9, 0x3C); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(w.picture);
    EXPECT_TRUE(w.Frame());
    // The second frame shows that the changed picture has become the new one to compare with.
    EXPECT_FALSE(w.Frame()) << "the same picture again";
  }
  // The window lost its picture (uncovered, resized): drawn though nothing changed.
  w.renderer->RequestRedraw();
  // The request is used up by one frame, so the next one is skipped again.
  EXPECT_TRUE(w.Frame());
  EXPECT_FALSE(w.Frame());
}

// Off screen nothing is skipped: the sprite never changes, yet the count rises by one with each
// step, so a test can rely on Frame having drawn.
TEST(RenderUnchangedFrames, HeadlessDrawsEveryFrame) {
  render_test::Headless h(108, 192);
  h.AddSprite("Square", "Sprites/square");
  for (int i = 1; i <= 3; ++i) {
    h.Frame();
    EXPECT_EQ(h.renderer->FrameCount(), static_cast<uint64_t>(i));
  }
  EXPECT_EQ(h.renderer->SkippedFrames(), 0u);
}

}  // namespace
}  // namespace yoink
