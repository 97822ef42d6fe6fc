// Camera conversions, the main camera, and the letterboxed view at any output size.

#include "tests/engine/render/render_test_util.h"

namespace yoink {
namespace {

using render_test::FixtureOptions;
using render_test::Headless;

// Every case moves the viewport, the camera and its size, so an offset or scale dropped in one
// conversion shows up. Screen points are pixels with y pointing down, while viewport points are
// fractions from 0 to 1 with y pointing up.
TEST(RenderCamera, ConversionsRoundTripAndHitTheCorners) {
  struct Case {
    Rect viewport;
    glm::vec3 position;
    float size;
  };
  const Case cases[] = {
      {{0, 0, 1080, 1920}, {0, 0, 0}, 9.6f},
      {{218, 0, 563, 1000}, {1.5f, -2, -10}, 5},
      {{0, 100, 720, 1280}, {-3, 7, 0}, 12},
  };
  Engine engine(FixtureOptions());
  Camera* cam = engine.GetScene().CreateObject("Cam")->AddComponent<Camera>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewport " << c.viewport.x << "," << c.viewport.y << " " << c.viewport.w << "x"
                                    << c.viewport.h);
    cam->SetViewport(c.viewport);
    cam->orthographicSize = c.size;
    cam->GetTransform().SetPosition(c.position);
    // orthographicSize is half the view's height in world units, and the viewport's shape gives
    // the half width: 9.6 * 1080 / 1920 = 5.4 in the first case, 5 * 563 / 1000 = 2.815 in the
    // second.
    const float halfW = c.size * c.viewport.w / c.viewport.h;

    // The viewport's own corner goes in, not (0, 0): in the second case screen (218, 0) must give
    // world (1.5 - 2.815, -2 + 5) = (-1.315, 3).
    glm::vec3 topLeft = cam->ScreenToWorld({c.viewport.x, c.viewport.y});
    EXPECT_NEAR(topLeft.x, c.position.x - halfW, 1e-4);
    EXPECT_NEAR(topLeft.y, c.position.y + c.size, 1e-4);
    glm::vec3 bottomLeft = cam->ViewportToWorld({0, 0});
    EXPECT_NEAR(bottomLeft.x, c.position.x - halfW, 1e-4);
    EXPECT_NEAR(bottomLeft.y, c.position.y - c.size, 1e-4);
    EXPECT_NEAR(cam->WorldToViewport({c.position.x, c.position.y, 0}).x, 0.5f, 1e-5);

    // (-50, 2000) lies outside all three viewports, so the conversions must carry on past the
    // edges and not clamp.
    for (glm::vec2 s : {glm::vec2(c.viewport.x + 3, c.viewport.y + 7), glm::vec2(400, 333), glm::vec2(-50, 2000)}) {
      glm::vec2 back = cam->WorldToScreen(cam->ScreenToWorld(s));
      EXPECT_NEAR(back.x, s.x, 1e-3);
      EXPECT_NEAR(back.y, s.y, 1e-3);
    }
    glm::vec2 v = cam->WorldToViewport(cam->ViewportToWorld({0.25f, 0.8f}));
    EXPECT_NEAR(v.x, 0.25f, 1e-5);
    EXPECT_NEAR(v.y, 0.8f, 1e-5);
  }
}

// A camera counts only while its component is enabled and its object is active; the tag decides
// between those that count.
TEST(RenderCamera, MainCameraIsTheTaggedOneElseTheFirstActive) {
  Engine engine(FixtureOptions());
  Scene& scene = engine.GetScene();
  EXPECT_EQ(Camera::Main(scene), nullptr);
  Camera* first = scene.CreateObject("First")->AddComponent<Camera>();
  Camera* tagged = scene.CreateObject("Tagged")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), first);
  tagged->Object().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(scene), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene), first);
  // The tagged camera is still disabled here, so no camera is left and the answer is null.
  first->Object().SetActive(false);
  EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST(RenderCamera, ViewIsLetterboxedNineBySixteenInAnyOutput) {
  struct Case {
    int w, h;
    Rect view;
  };
  // The view is the largest 9:16 rectangle that fits, centred, in whole pixels. For 1000x1000 the
  // width is 1000 * 9 / 16 = 562.5, rounded to 563, and the left bar is (1000 - 563) / 2 = 218.5,
  // cut to 218.
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},
      {1000, 1000, {218, 0, 563, 1000}},  // bars left and right
      {1080, 2400, {0, 240, 1080, 1920}}, // a tall phone: bars above and below
      {2000, 1000, {718, 0, 563, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Headless h(c.w, c.h);
    h.Frame();
    EXPECT_EQ(h.renderer->OutputSize(), glm::ivec2(c.w, c.h));
    EXPECT_EQ(h.renderer->ViewRect(), c.view);
    EXPECT_EQ(h.camera->Viewport(), c.view);  // the main camera sees the view
    // Whole pixels bend the shape a little: 563 / 1000 is 0.563, not 0.5625, hence the wide
    // tolerance.
    EXPECT_NEAR(h.camera->Aspect(), 0.5625f, 0.002f);
    // Canvas corners land on the view's corners, and back.
    glm::vec2 br = h.renderer->CanvasToScreen({1080, 1920});
    EXPECT_NEAR(br.x, c.view.x + c.view.w, 1e-3);
    EXPECT_NEAR(br.y, c.view.y + c.view.h, 1e-3);
    glm::vec2 back = h.renderer->ScreenToCanvas(h.renderer->CanvasToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
    // The world point under the canvas centre is the camera's position.
    glm::vec3 w = h.camera->ScreenToWorld(h.renderer->CanvasToScreen({540, 960}));
    EXPECT_NEAR(w.x, 0, 1e-3);
    EXPECT_NEAR(w.y, 0, 1e-3);
  }
}

TEST(RenderCamera, BadOutputSizesAreRefusedWithAReason) {
  Engine engine(FixtureOptions());
  RendererOptions ro;
  // Only the width is bad; the height keeps its default, which is why the message must say 0x1920.
  ro.width = 0;
  try {
    Renderer::Create(engine, ro);
    FAIL() << "a 0-wide output was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("output size 0x1920"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace yoink

namespace yoink {
namespace {

TEST(RenderWindow, WindowBackEndDrawsAndCapturesOnTheDummyDriver) {
  Engine engine(render_test::FixtureOptions());
  RendererOptions ro;
  ro.headless = false;
  ro.width = 400;
  ro.height = 400;
  ro.vsync = false;
  std::unique_ptr<Renderer> made;
  try {
    made = Renderer::Create(engine, ro);
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "no video driver here: " << e.what();
  }
  // The engine owns the renderer from here on and made is empty, so the test goes on through the
  // returned reference.
  Renderer& r = engine.AddSystem(std::move(made));
  EXPECT_FALSE(r.Headless());
  EXPECT_NE(r.WindowId(), 0u);
  engine.Step(1.0f / 60.0f);
  // The square output is wider than 9:16, so the view takes its full height. The check reads
  // OutputSize and not 400, so it does not depend on the window getting exactly the size asked
  // for.
  EXPECT_EQ(r.ViewRect().h, static_cast<float>(r.OutputSize().y));
  std::string file = testing::TempDir() + "yoink_window_capture.png";
  EXPECT_TRUE(r.CapturePng(file));
}

}  // namespace
}  // namespace yoink
