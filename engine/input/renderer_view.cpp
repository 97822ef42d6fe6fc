/*
 * Maps between screen pixels and the z = 0 plane, and offers the renderer's letterbox and main
 * camera as a ScreenView. The two free functions undo each other while both heights are positive;
 * RendererView uses them when there is no main camera, and Input for its fallback.
 */
#include "engine/input/renderer_view.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace yoink {

namespace {
constexpr float kDefaultHalfHeight = 9.6f;
}

glm::vec3 OrthographicScreenToWorld(const ScreenRect& view, glm::vec2 centre, float halfHeight, glm::vec2 screen) {
  if (view.h <= 0 || halfHeight <= 0) return glm::vec3(centre, 0.0f);
  // Half height 9.6 over 1920 pixels is 0.01 units per pixel; 100 pixels below the centre is 1
  // unit lower, hence the minus on y.
  float unitsPerPixel = halfHeight * 2.0f / view.h;
  glm::vec2 c = view.Centre();
  return {centre.x + (screen.x - c.x) * unitsPerPixel, centre.y - (screen.y - c.y) * unitsPerPixel, 0.0f};
}

glm::vec2 OrthographicWorldToScreen(const ScreenRect& view, glm::vec2 centre, float halfHeight, const glm::vec3& world) {
  if (halfHeight <= 0) return view.Centre();
  float pixelsPerUnit = view.h / (halfHeight * 2.0f);
  glm::vec2 c = view.Centre();
  return {c.x + (world.x - centre.x) * pixelsPerUnit, c.y - (world.y - centre.y) * pixelsPerUnit};
}

ScreenRect RendererView::CanvasRect() const {
  Rect r = renderer_.ViewRect();
  return {r.x, r.y, r.w, r.h};
}

glm::vec2 RendererView::WorldToScreen(const glm::vec3& world) const {
  if (Camera* cam = renderer_.MainCamera()) return cam->WorldToScreen(world);
  return OrthographicWorldToScreen(CanvasRect(), glm::vec2(0.0f), kDefaultHalfHeight, world);
}

glm::vec3 RendererView::ScreenToWorld(glm::vec2 screen) const {
  if (Camera* cam = renderer_.MainCamera()) return cam->ScreenToWorld(screen);
  return OrthographicScreenToWorld(CanvasRect(), glm::vec2(0.0f), kDefaultHalfHeight, screen);
}

}  // namespace yoink
