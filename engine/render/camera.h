#pragma once
// Camera: an orthographic view of the z = 0 plane from its object's position
// (the object's rotation is not applied). orthographicSize is half the visible
// height in world units; the width follows the viewport's aspect.
//
// Coordinates:
//   screen   output pixels, origin top-left, y down (what the renderer draws into)
//   viewport 0..1 over the camera's view, origin bottom-left, y up
//   world    world units, y up
// The renderer gives each camera its viewport rectangle (the letterboxed view)
// every frame; before that it is 1080x1920 at the origin.
//
// The main camera is the first active Camera on an object tagged "MainCamera",
// or else the first active Camera in the scene.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/render_context.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace yoink {

class Camera : public Component {
  YOINK_COMPONENT(Camera)
 public:
  float orthographicSize = 9.6f;
  Color backgroundColor = Color::FromBytes(0xFF, 0xF6, 0xE5);

  static void Describe(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
  }

  static Camera* Main(const Scene& scene);

  const Rect& Viewport() const { return viewport_; }
  void SetViewport(const Rect& screenRect) { viewport_ = screenRect; }
  // Width over height of the viewport.
  float Aspect() const { return viewport_.h > 0 ? viewport_.w / viewport_.h : 1.0f; }
  // Half the visible width in world units.
  float HalfWidth() const { return orthographicSize * Aspect(); }
  // Screen pixels per world unit.
  float PixelsPerUnit() const { return orthographicSize > 0 ? viewport_.h / (2 * orthographicSize) : 0.0f; }

  // z is kept from the camera's plane (0) on the way to world, dropped on the way to screen.
  glm::vec3 ScreenToWorld(glm::vec2 screen) const;
  glm::vec2 WorldToScreen(const glm::vec3& world) const;
  glm::vec3 ViewportToWorld(glm::vec2 viewport) const;
  glm::vec2 WorldToViewport(const glm::vec3& world) const;

 private:
  Rect viewport_{0, 0, 1080, 1920};
};

}  // namespace yoink
