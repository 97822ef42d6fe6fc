// What the game reads from Input frame by frame, from injected and SDL events,
// and how screen pixels map to the reference canvas and the world.

#include "engine/input/input.h"

#include "engine/input/renderer_view.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace yoink {
namespace {

// Feeds injected and SDL events to Input, steps the engine and checks what Input reports for that
// frame. Events wait for the next step, so a test sends them first, then calls Frame, then reads.
// Mouse and touches share one primary pointer, while each finger also has its own entry in the
// touch list. The last two tests check how screen pixels map to the canvas and the world, first
// with the fallback camera and then through a view of the renderer.
EngineOptions Quiet() {
  EngineOptions o;
  o.logToStderr = false;
  return o;
}

class InputTest : public ::testing::Test {
 protected:
  // The engine takes ownership of Input and hands back a reference, so engine_ must be declared
  // before input_.
  InputTest() : engine_(Quiet()), input_(engine_.AddSystem(std::make_unique<Input>(1080, 1920))) {}
  void Frame() { engine_.Step(1.0f / 60.0f); }

  Engine engine_;
  Input& input_;
};

// One frame of a script: inject runs before the step, and the other fields are what Input must
// report after it.
struct PointerFrame {
  std::function<void(Input&)> inject;
  bool down, held, up;
  glm::vec2 position;
  int touches;
};

TEST_F(InputTest, PrimaryPointerFrameByFrame) {
  // The rows form one sequence and cannot be reordered: the position outlives the release, and a
  // touch count can depend on the row before. A press and release in one frame set down and up but
  // not held, and that touch stays listed for one more frame to report its end.
  const std::vector<PointerFrame> frames = {
      {[](Input&) {}, false, false, false, {0, 0}, 0},
      {[](Input& in) { in.InjectPress(100, 200); }, true, true, false, {100, 200}, 1},
      {[](Input&) {}, false, true, false, {100, 200}, 1},
      {[](Input& in) { in.InjectMove(150, 250); in.InjectMove(160, 260); }, false, true, false, {160, 260}, 1},
      {[](Input& in) { in.InjectRelease(); }, false, false, true, {160, 260}, 1},  // listed as Ended
      {[](Input&) {}, false, false, false, {160, 260}, 0},
      // Down and up inside one frame are both seen.
      {[](Input& in) { in.InjectPress(10, 20); in.InjectMove(30, 40); in.InjectRelease(); }, true, false, true, {30, 40}, 1},
      {[](Input&) {}, false, false, false, {30, 40}, 1},  // the touch reports Ended now
      {[](Input&) {}, false, false, false, {30, 40}, 0},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    frames[i].inject(input_);
    if (i > 0) {
      EXPECT_EQ(input_.PointerDown(), frames[i - 1].down) << "events wait for the next frame";
    }
    Frame();
    EXPECT_EQ(input_.PointerDown(), frames[i].down);
    EXPECT_EQ(input_.PointerHeld(), frames[i].held);
    EXPECT_EQ(input_.PointerUp(), frames[i].up);
    EXPECT_EQ(input_.PointerPosition(), frames[i].position);
    EXPECT_EQ(input_.TouchCount(), frames[i].touches);
  }
}

TEST_F(InputTest, TouchPhasesOfTwoFingers) {
  // Writes each touch as its id and one letter. The numeric value of the phase picks the letter,
  // so a phase of 0 on touch 1 gives "1:B ", and the text depends on the order of the enum.
  auto phases = [&] {
    std::string s;
    for (const Touch& t : input_.Touches())
      s += std::to_string(t.id) + ":" + std::string("BMSEC").substr(static_cast<size_t>(t.phase), 1) + " ";
    return s;
  };
  input_.InjectPress(100, 100, 1);
  Frame();
  EXPECT_EQ(phases(), "1:B ");
  input_.InjectPress(500, 500, 2);
  input_.InjectMove(110, 120, 1);
  Frame();
  EXPECT_EQ(phases(), "1:M 2:B ");
  // The finger went from (100, 100) to (110, 120) since the last frame.
  EXPECT_EQ(input_.GetTouch(0).delta, glm::vec2(10, 20));
  EXPECT_EQ(input_.PointerPosition(), glm::vec2(110, 120)) << "the second finger does not move the pointer";
  Frame();
  EXPECT_EQ(phases(), "1:S 2:S ");
  input_.InjectRelease(1);
  Frame();
  EXPECT_EQ(phases(), "1:E 2:S ");
  EXPECT_TRUE(input_.PointerUp());
  input_.InjectMove(520, 520, 2);
  Frame();
  EXPECT_EQ(phases(), "2:M ");
  EXPECT_FALSE(input_.PointerDown()) << "a finger left on the screen never starts a press by itself";
  EXPECT_FALSE(input_.PointerHeld());
  input_.InjectCancel(2);
  input_.InjectRelease(2);  // after the cancel: ignored
  Frame();
  EXPECT_EQ(phases(), "2:C ");
  Frame();
  EXPECT_EQ(phases(), "");
}

TEST_F(InputTest, SdlMouseTouchKeysAndFocus) {
  // Mouse positions come in points and are doubled, so (10, 20) reads as (20, 40). Finger
  // positions are fractions of the screen in pixels: 0.5 * 1080 = 540 and 0.25 * 1920 = 480, with
  // no doubling.
  input_.SetScreenSize(1080, 1920, 2.0f);  // HiDPI: two pixels a point
  auto send = [&](SDL_Event e) { return input_.HandleSdlEvent(e); };

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  EXPECT_TRUE(send(e));
  SDL_Event fromTouch = e;
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(send(fromTouch)) << "mouse events made up from touches are not a second pointer";
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  send(key);
  Frame();
  EXPECT_TRUE(input_.PointerDown());
  EXPECT_EQ(input_.PointerPosition(), glm::vec2(20, 40));
  EXPECT_EQ(input_.TouchCount(), 0) << "the mouse is not a touch";
  EXPECT_TRUE(input_.KeyDown(Key::Escape));

  // A repeat must not count as a new press, so KeyDown turns false in the next frame while KeyHeld
  // stays true.
  key.key.repeat = 1;  // held down: the system repeats it
  send(key);
  // The mouse lets go before the finger is sent, which frees the pointer for it. Both land in one
  // frame, so up and down are true together.
  e.type = SDL_MOUSEBUTTONUP;
  send(e);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  send(finger);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  Frame();
  EXPECT_FALSE(input_.KeyDown(Key::Escape));
  EXPECT_TRUE(input_.KeyHeld(Key::Escape));
  EXPECT_TRUE(input_.PointerUp());
  EXPECT_TRUE(input_.PointerDown()) << "the touch started a new press after the mouse let go";
  EXPECT_EQ(input_.PointerPosition(), glm::vec2(540, 480));
  EXPECT_TRUE(input_.FocusLost());
  EXPECT_FALSE(input_.HasFocus());

  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  send(focus);
  Frame();
  // Lost and gained are each reported for a single frame, while HasFocus keeps the state between
  // them.
  EXPECT_FALSE(input_.FocusLost());
  EXPECT_TRUE(input_.FocusGained());
  EXPECT_TRUE(input_.HasFocus());
}

struct MappingCase {
  int w, h;
  ScreenRect canvas;  // where the reference canvas lands
};

TEST_F(InputTest, FallbackLetterboxAndCamera) {
  // The scale is the smaller of w / 1080 and h / 1920, and the rest is split into two equal bars.
  // For 1920x1080 it is 0.5625, so the canvas is 607.5 wide and starts at (1920 - 607.5) / 2 =
  // 656.25.
  const std::vector<MappingCase> cases = {
      {1080, 1920, {0, 0, 1080, 1920}},
      {540, 960, {0, 0, 540, 960}},
      {1920, 1080, {656.25f, 0, 607.5f, 1080}},  // bars left and right
      {1000, 3000, {0, 611.111f, 1000, 1777.778f}},  // bars above and below
  };
  // The second argument is half the height of the view, so the canvas covers world y from -6 to 4.
  input_.SetFallbackCamera({2, -1}, 5.0f);
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    input_.SetScreenSize(c.w, c.h);
    ScreenRect r = input_.CanvasRect();
    EXPECT_NEAR(r.x, c.canvas.x, 0.01);
    EXPECT_NEAR(r.y, c.canvas.y, 0.01);
    EXPECT_NEAR(r.w, c.canvas.w, 0.01);
    EXPECT_NEAR(r.h, c.canvas.h, 0.01);
    glm::vec2 corner = input_.CanvasToScreen({1080, 1920});
    EXPECT_NEAR(corner.x, c.canvas.x + c.canvas.w, 0.01);
    glm::vec2 back = input_.ScreenToCanvas(input_.CanvasToScreen({270, 1500}));
    EXPECT_NEAR(back.x, 270, 1e-3);
    EXPECT_NEAR(back.y, 1500, 1e-3);
    // The canvas centre is the camera's centre; its top edge is half a view up.
    glm::vec3 mid = input_.ScreenToWorld(input_.CanvasToScreen({540, 960}));
    EXPECT_NEAR(mid.x, 2, 1e-4);
    EXPECT_NEAR(mid.y, -1, 1e-4);
    glm::vec3 top = input_.ScreenToWorld(input_.CanvasToScreen({540, 0}));
    // World y grows upwards and canvas y downwards, so canvas y 0 is the highest point: -1 + 5 =
    // 4.
    EXPECT_NEAR(top.y, 4, 1e-4);
    glm::vec2 s = input_.WorldToScreen({3, 0.5f, 0});
    glm::vec3 w = input_.ScreenToWorld(s);
    EXPECT_NEAR(w.x, 3, 1e-4);
    EXPECT_NEAR(w.y, 0.5, 1e-4);
  }
}

TEST_F(InputTest, RendererViewFollowsTheMainCamera) {
  RendererOptions ro;
  ro.width = 1000;
  ro.height = 1000;
  Renderer& renderer = engine_.AddSystem(Renderer::Create(engine_, ro));
  RendererView view(renderer);
  // From here on Input takes its mapping from the renderer instead of the fallback camera.
  input_.SetView(&view);
  input_.SetScreenSize(1000, 1000);
  GameObject* camObj = engine_.GetScene().CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->GetTransform().SetPosition({10, 20, -10});
  Camera* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 4;
  Frame();  // the renderer hands the camera its viewport

  Rect vr = renderer.ViewRect();
  ScreenRect r = input_.CanvasRect();
  EXPECT_EQ(r.x, vr.x);
  EXPECT_EQ(r.w, vr.w);
  EXPECT_LT(r.w, 1000.0f) << "a square output letterboxes the portrait view";
  glm::vec2 centre = input_.WorldToScreen({10, 20, 0});
  // The camera's own x and y fall in the middle of the 1000x1000 output, bars included.
  EXPECT_NEAR(centre.x, 500, 1);
  EXPECT_NEAR(centre.y, 500, 1);
  glm::vec3 top = input_.ScreenToWorld({500, r.y});
  // The top edge of the view lies one orthographicSize above the camera: 20 + 4 = 24.
  EXPECT_NEAR(top.y, 24, 1e-3);
  input_.InjectPress(500, r.y);
  Frame();
  EXPECT_NEAR(input_.PointerWorldPosition().y, 24, 1e-3);
  // The view is a local that ends with this test while input_ lives on in the fixture, so the
  // pointer is taken back first.
  input_.SetView(nullptr);
}

}  // namespace
}  // namespace yoink
