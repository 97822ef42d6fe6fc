/*
 * Mouse, finger, key and focus events, from SDL or injected, all become entries in queue_, and
 * nothing the game reads changes until BeginFrame. BeginFrame clears the one-frame flags, ages the
 * touches, then runs the queued entries through Apply in arrival order. Apply keeps the touch list
 * and the primary pointer in step with each other through FindTouch, StartPointer and EndPointer.
 * The last part converts points between screen, canvas and world, asking the view when one is set
 * and otherwise using the letterbox and fallback camera.
 */
#include "engine/input/input.h"

#include "engine/input/renderer_view.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace yoink {

// A 1920x1080 output has ratio 1.78 against the reference 0.5625, so the height stays 1080, the
// width becomes 607.5 and x is 656.25. An output without area gives an all-zero rectangle, which
// callers must check before dividing by its size.
ScreenRect LetterboxFor(float outputWidth, float outputHeight) {
  ScreenRect r;
  if (outputWidth <= 0 || outputHeight <= 0) return r;
  const float aspect = kReferenceWidth / kReferenceHeight;
  if (outputWidth / outputHeight > aspect) {  // wider than portrait: bars left and right
    r.h = outputHeight;
    r.w = outputHeight * aspect;
    r.x = (outputWidth - r.w) * 0.5f;
  } else {  // taller: bars above and below
    // For 1080x2400 the width stays 1080, the height becomes 1920 and y is 240.
    r.w = outputWidth;
    r.h = outputWidth / aspect;
    r.y = (outputHeight - r.h) * 0.5f;
  }
  return r;
}

Input::Input(int screenWidth, int screenHeight) : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

// ---- feeding

namespace {

std::optional<Key> KeyFromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_m: return Key::M;
    case SDLK_p: return Key::P;
    case SDLK_s: return Key::S;
    case SDLK_F11: return Key::F11;
    default: return std::nullopt;
  }
}

}  // namespace

// Positions are turned into pixels here, with the scale and screen size in force when the event
// arrives; a later SetScreenSize does not rescale what is already queued.
bool Input::HandleSdlEvent(const SDL_Event& e) {
  const float ppp = pixelsPerPoint_;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      // With two pixels per point, a click at point (100, 50) is queued as pixel (200, 100).
      queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp, 0,
                        {static_cast<float>(e.button.x) * ppp, static_cast<float>(e.button.y) * ppp}});
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      queue_.push_back({EventKind::MouseMove, 0,
                        {static_cast<float>(e.motion.x) * ppp, static_cast<float>(e.motion.y) * ppp}});
      return true;
    // A fraction times the pixel size is already in pixels, so pixelsPerPoint_ plays no part: 0.5
    // across a 1080 wide screen is 540.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      glm::vec2 p{e.tfinger.x * static_cast<float>(screenWidth_), e.tfinger.y * static_cast<float>(screenHeight_)};
      EventKind k = e.type == SDL_FINGERDOWN ? EventKind::TouchDown
                    : e.type == SDL_FINGERUP ? EventKind::TouchUp
                                              : EventKind::TouchMove;
      queue_.push_back({k, static_cast<int64_t>(e.tfinger.fingerId), p});
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeats count as used but queue nothing.
      if (e.key.repeat) return true;
      auto k = KeyFromSdl(e.key.keysym.sym);
      if (!k) return false;
      InjectKey(*k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        InjectFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Injected positions are taken as pixels and are not scaled. Release and cancel carry no position,
// so the touch ends where it last was.
void Input::InjectPress(float x, float y, int64_t finger) { queue_.push_back({EventKind::TouchDown, finger, {x, y}}); }
void Input::InjectMove(float x, float y, int64_t finger) { queue_.push_back({EventKind::TouchMove, finger, {x, y}}); }
void Input::InjectRelease(int64_t finger) { queue_.push_back({EventKind::TouchUp, finger, {}}); }
void Input::InjectCancel(int64_t finger) { queue_.push_back({EventKind::TouchCancel, finger, {}}); }
void Input::InjectMouseDown(float x, float y) { queue_.push_back({EventKind::MouseDown, 0, {x, y}}); }
void Input::InjectMouseMove(float x, float y) { queue_.push_back({EventKind::MouseMove, 0, {x, y}}); }
void Input::InjectMouseUp(float x, float y) { queue_.push_back({EventKind::MouseUp, 0, {x, y}}); }
void Input::InjectKey(Key key, bool down) {
  // The key's index travels in the id field, and Apply casts it back.
  queue_.push_back({down ? EventKind::KeyDown : EventKind::KeyUp, static_cast<int64_t>(key), {}});
}
void Input::InjectFocus(bool gained) { queue_.push_back({EventKind::Focus, 0, {}, gained}); }

// ---- the frame

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  keysDown_.reset();
  focusLost_ = focusGained_ = false;
  // Saved before the events are applied, so PointerDelta covers the whole batch.
  previousPointerPosition_ = pointerPosition_;

  // Finished touches have had their frame of being visible and go before the phases are reset;
  // otherwise they would come back as Stationary.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.delta = glm::vec2(0.0f);
    t.phase = TouchPhase::Stationary;
  }
  // This has to follow the reset above, which would overwrite Ended with Stationary.
  for (int64_t id : endNextFrame_)
    if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
  // Both id lists are emptied before Apply runs, because it reads them as facts about the current
  // frame.
  endNextFrame_.clear();
  beganThisFrame_.clear();

  std::vector<Event> events;
  events.swap(queue_);  // whatever arrives while applying waits for the next frame
  for (const Event& e : events) Apply(e);
}

Touch* Input::FindTouch(int64_t id) {
  // Finished touches are skipped so that a finger id can be used again at once: an up and a new
  // down in one frame leave an Ended and a Began entry with the same id. The pointer is into
  // touches_, so adding or erasing a touch can invalidate it.
  for (Touch& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void Input::StartPointer(bool touch, int64_t id, glm::vec2 p) {
  // Callers check pointerHeld_ first; a press must not take over a pointer already held.
  pointerDown_ = pointerHeld_ = true;
  pointerIsTouch_ = touch;
  pointerTouchId_ = id;
  pointerPosition_ = p;
}

void Input::EndPointer() {
  // The position and the touch flag stay as they are, so the release point can still be read this
  // frame.
  pointerUp_ = true;
  pointerHeld_ = false;
}

void Input::Apply(const Event& e) {
  switch (e.kind) {
    case EventKind::TouchDown: {
      if (FindTouch(e.id)) return;  // already down: a duplicate from the platform
      touches_.push_back({e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
      beganThisFrame_.push_back(e.id);
      if (!pointerHeld_) StartPointer(true, e.id, e.position);
      return;
    }
    case EventKind::TouchMove: {
      Touch* t = FindTouch(e.id);
      // A finger waiting in endNextFrame_ has already been lifted, even though its phase still
      // says Began.
      if (!t || std::ranges::count(endNextFrame_, e.id)) return;
      // Several moves in one frame add up: 100 to 110 to 125 gives a delta of 25.
      t->delta += e.position - t->position;
      t->position = e.position;
      // Began outranks Moved, so a new touch that also moves is still seen as new.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      if (pointerHeld_ && pointerIsTouch_ && pointerTouchId_ == e.id) pointerPosition_ = e.position;
      return;
    }
    case EventKind::TouchUp:
    case EventKind::TouchCancel: {
      Touch* t = FindTouch(e.id);
      if (!t || std::ranges::count(endNextFrame_, e.id)) return;
      if (std::ranges::count(beganThisFrame_, e.id))
        endNextFrame_.push_back(e.id);  // keep Began for this frame; Ended next
      else
        t->phase = e.kind == EventKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      // The pointer ends now even when the touch's own end waits a frame.
      if (pointerHeld_ && pointerIsTouch_ && pointerTouchId_ == e.id) EndPointer();
      return;
    }
    case EventKind::MouseDown:
      mousePosition_ = e.position;
      if (!pointerHeld_) StartPointer(false, 0, e.position);
      return;
    case EventKind::MouseMove:
      mousePosition_ = e.position;
      // A hovering or pressed mouse moves the pointer, but a touch that holds it is not disturbed.
      if (!pointerIsTouch_ || !pointerHeld_) pointerPosition_ = e.position;
      if (!pointerHeld_) pointerIsTouch_ = false;
      return;
    case EventKind::MouseUp:
      mousePosition_ = e.position;
      if (pointerHeld_ && !pointerIsTouch_) {
        pointerPosition_ = e.position;
        EndPointer();
      }
      return;
    case EventKind::KeyDown: {
      auto k = static_cast<size_t>(e.id);
      // Setting a bit at or past Key::Count would throw.
      if (k >= keysHeld_.size()) return;
      // Only a change from up to down counts as a press. KeyUp leaves keysDown_ alone, so a tap
      // within one frame is still reported.
      if (!keysHeld_.test(k)) keysDown_.set(k);
      keysHeld_.set(k);
      return;
    }
    case EventKind::KeyUp: {
      auto k = static_cast<size_t>(e.id);
      if (k < keysHeld_.size()) keysHeld_.reset(k);
      return;
    }
    case EventKind::Focus:
      // A loss and a gain in one frame set both flags, while hasFocus_ follows the later one.
      if (e.flag) {
        focusGained_ = true;
        hasFocus_ = true;
      } else {
        focusLost_ = true;
        hasFocus_ = false;
      }
      return;
  }
}

// ---- the screen

void Input::SetScreenSize(int width, int height, float pixelsPerPoint) {
  screenWidth_ = std::max(0, width);
  screenHeight_ = std::max(0, height);
  pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

void Input::SetFallbackCamera(glm::vec2 centre, float orthographicSize) {
  cameraCentre_ = centre;
  // A size of zero or less keeps the previous one, since it could not be used as a scale.
  if (orthographicSize > 0) cameraSize_ = orthographicSize;
}

ScreenRect Input::CanvasRect() const {
  return view_ ? view_->CanvasRect()
               : LetterboxFor(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
}

glm::vec2 Input::ScreenToCanvas(glm::vec2 screen) const {
  ScreenRect r = CanvasRect();
  // Avoids dividing by an empty rectangle. In a 1920x1080 output, pixel (960, 540) maps to canvas
  // (540, 960), the middle. Points over the bars fall outside the canvas range and are not
  // clamped.
  if (r.w <= 0 || r.h <= 0) return glm::vec2(0.0f);
  return {(screen.x - r.x) * kReferenceWidth / r.w, (screen.y - r.y) * kReferenceHeight / r.h};
}

glm::vec2 Input::CanvasToScreen(glm::vec2 canvas) const {
  ScreenRect r = CanvasRect();
  return {r.x + canvas.x * r.w / kReferenceWidth, r.y + canvas.y * r.h / kReferenceHeight};
}

glm::vec3 Input::ScreenToWorld(glm::vec2 screen) const {
  if (view_) return view_->ScreenToWorld(screen);
  return OrthographicScreenToWorld(CanvasRect(), cameraCentre_, cameraSize_, screen);
}

glm::vec2 Input::WorldToScreen(const glm::vec3& world) const {
  if (view_) return view_->WorldToScreen(world);
  return OrthographicWorldToScreen(CanvasRect(), cameraCentre_, cameraSize_, world);
}

}  // namespace yoink
