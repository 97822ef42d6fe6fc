#pragma once
// Input: the player's pointer, touches, a few keys and window focus, as the game
// reads them during a frame.
//
// Events arrive from SDL (the app calls HandleSdlEvent) or are injected (scripts,
// tests, bots) at any time; they queue up and are applied together at the start
// of the next frame (BeginFrame), in the order they came. So "went down this
// frame" is exact and a run replays identically.
//
// The primary pointer is whichever of a touch or the mouse (left button) went down
// while no pointer was held; it ends when that touch or button is released, even
// if other fingers stay down (a second finger never starts a new press by itself).
// A press and a release in the same frame are both reported that frame
// (PointerDown and PointerUp both true, PointerHeld false).
//
// Touches keep the order they began in. A touch that begins and ends within one
// frame is reported as Began that frame and as Ended the next, so code that looks
// at touch phases sees both. Touches that ended or were cancelled are listed for
// the frame they ended in, then dropped. The mouse is not a touch.
//
// Positions are screen pixels (top-left origin, y down; see screen_view.h).
// Conversions use the ScreenView given by the renderer, or a fallback that
// letterboxes the reference canvas in the screen size and looks at the world
// through an orthographic camera (SetFallbackCamera).
//
// Main thread only.

#include "engine/core/engine.h"
#include "engine/input/screen_view.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <bitset>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace yoink {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int64_t id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  // moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys the game reacts to. Back is the system back action (a phone's back button).
enum class Key : uint8_t { Escape, Back, Space, Return, M, P, S, F11, Count };

class Input : public EngineSystem {
 public:
  explicit Input(int screenWidth = 1080, int screenHeight = 1920);

  // ---- feeding
  // Takes mouse, touch, keyboard and window focus events; ignores the rest. Mouse
  // events that SDL made up from touches are ignored (the touches come themselves).
  // Returns true when the event was used.
  bool HandleSdlEvent(const SDL_Event& e);
  // A touch (finger 0 unless told) pressed, moved, released at a screen pixel.
  void InjectPress(float x, float y, int64_t finger = 0);
  void InjectMove(float x, float y, int64_t finger = 0);
  void InjectRelease(int64_t finger = 0);
  void InjectCancel(int64_t finger = 0);
  // The mouse, for desktop paths: left button and pointer motion.
  void InjectMouseDown(float x, float y);
  void InjectMouseMove(float x, float y);
  void InjectMouseUp(float x, float y);
  void InjectKey(Key key, bool down = true);
  void InjectFocus(bool gained);

  // ---- the primary pointer, this frame
  bool PointerDown() const { return pointerDown_; }  // went down this frame
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerUp() const { return pointerUp_; }  // went up (or was cancelled) this frame
  glm::vec2 PointerPosition() const { return pointerPosition_; }
  glm::vec2 PointerDelta() const { return pointerPosition_ - previousPointerPosition_; }
  glm::vec3 PointerWorldPosition() const { return ScreenToWorld(pointerPosition_); }

  // ---- touches, this frame
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& Touches() const { return touches_; }

  // ---- keys and focus, this frame
  bool KeyDown(Key k) const { return keysDown_.test(static_cast<size_t>(k)); }
  bool KeyHeld(Key k) const { return keysHeld_.test(static_cast<size_t>(k)); }
  bool FocusLost() const { return focusLost_; }
  bool FocusGained() const { return focusGained_; }
  bool HasFocus() const { return hasFocus_; }

  // ---- the screen
  // Output size in pixels, and how many pixels a window point holds (HiDPI:
  // SDL gives mouse positions in points, the renderer draws in pixels).
  void SetScreenSize(int width, int height, float pixelsPerPoint = 1.0f);
  glm::ivec2 ScreenSize() const { return {screenWidth_, screenHeight_}; }
  // The renderer's view of the screen; null returns to the fallback. Not owned;
  // must outlive its use here (clear it before destroying the view).
  void SetView(const ScreenView* view) { view_ = view; }
  // Fallback camera: `centre` of the view in world units and its half height.
  void SetFallbackCamera(glm::vec2 centre, float orthographicSize);

  ScreenRect CanvasRect() const;
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
  glm::vec3 ScreenToWorld(glm::vec2 screen) const;
  glm::vec2 WorldToScreen(const glm::vec3& world) const;

  // Applies the events queued since the previous frame.
  void BeginFrame() override;

 private:
  enum class EventKind : uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp, KeyDown, KeyUp, Focus };
  struct Event {
    EventKind kind;
    int64_t id = 0;  // finger, or key
    glm::vec2 position{0.0f};
    bool flag = false;  // focus gained
  };

  void Apply(const Event& e);
  Touch* FindTouch(int64_t id);
  void StartPointer(bool touch, int64_t id, glm::vec2 p);
  void EndPointer();

  std::vector<Event> queue_;

  std::vector<Touch> touches_;
  std::vector<int64_t> endNextFrame_;  // touches that began and ended in one frame
  std::vector<int64_t> beganThisFrame_;

  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  bool pointerIsTouch_ = false;
  int64_t pointerTouchId_ = 0;
  glm::vec2 pointerPosition_{0.0f};
  glm::vec2 previousPointerPosition_{0.0f};
  glm::vec2 mousePosition_{0.0f};

  std::bitset<static_cast<size_t>(Key::Count)> keysDown_, keysHeld_;
  bool focusLost_ = false, focusGained_ = false, hasFocus_ = true;

  int screenWidth_, screenHeight_;
  float pixelsPerPoint_ = 1.0f;
  const ScreenView* view_ = nullptr;
  glm::vec2 cameraCentre_{0.0f};
  float cameraSize_ = 9.6f;  // half height: the reference canvas is 19.2 world units tall
};

}  // namespace yoink
