#pragma once
// How screen pixels relate to the reference canvas and to the world. Whoever
// draws (the renderer) knows the letterbox and the main camera and implements
// this; Input falls back to its own mapping of the output size when nobody does.
//
// Screen pixels: origin at the top-left corner of the output, y down.
// Reference canvas: the 1080x1920 portrait area the UI is laid out in, origin at
// its top-left corner, y down, letterboxed (centred, aspect kept) in the output.
// World: the game's plane (z = 0), y up, seen by an orthographic camera.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace yoink {

inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  glm::vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// The largest rectangle of the reference aspect centred in an output of w x h pixels.
ScreenRect LetterboxFor(float outputWidth, float outputHeight);

class ScreenView {
 public:
  virtual ~ScreenView() = default;
  // Where the reference canvas lies on the output, in screen pixels.
  virtual ScreenRect CanvasRect() const = 0;
  virtual glm::vec2 WorldToScreen(const glm::vec3& world) const = 0;
  // The point of the z = 0 plane under a screen pixel.
  virtual glm::vec3 ScreenToWorld(glm::vec2 screen) const = 0;
};

}  // namespace yoink
