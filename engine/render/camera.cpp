/*
 * Picks the scene's main camera and converts points between screen, viewport and world. The two
 * screen conversions go through viewport space, so the y flip lives in them and the world scale in
 * the viewport pair.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace yoink {

Camera* Camera::Main(const Scene& scene) {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  for (Transform* root : scene.RootTransforms()) {
    for (Camera* c : root->Owner().GetComponentsInChildren<Camera>()) {
      if (!c->IsActiveAndEnabled()) continue;
      if (!first) first = c;
      if (!tagged && c->Object().CompareTag("MainCamera")) tagged = c;
    }
    // A tagged camera outranks whatever came first, so the walk can end here.
    if (tagged) break;
  }
  return tagged ? tagged : first;
}

glm::vec3 Camera::ViewportToWorld(glm::vec2 v) const {
  glm::vec3 c = GetTransform().Position();
  float hw = HalfWidth();
  return {c.x + (v.x * 2 - 1) * hw, c.y + (v.y * 2 - 1) * orthographicSize, 0.0f};
}

glm::vec2 Camera::WorldToViewport(const glm::vec3& w) const {
  glm::vec3 c = GetTransform().Position();
  float hw = HalfWidth();
  // A view with no extent would divide by zero; its centre is returned instead.
  if (hw <= 0 || orthographicSize <= 0) return {0.5f, 0.5f};
  return {(w.x - c.x) / (2 * hw) + 0.5f, (w.y - c.y) / (2 * orthographicSize) + 0.5f};
}

glm::vec3 Camera::ScreenToWorld(glm::vec2 s) const {
  if (viewport_.w <= 0 || viewport_.h <= 0) return GetTransform().Position();
  // In the default 1080x1920 viewport, pixel (540, 480) becomes (0.5, 0.75), 4.8 units above the
  // centre at size 9.6.
  glm::vec2 v{(s.x - viewport_.x) / viewport_.w, 1.0f - (s.y - viewport_.y) / viewport_.h};
  return ViewportToWorld(v);
}

glm::vec2 Camera::WorldToScreen(const glm::vec3& w) const {
  glm::vec2 v = WorldToViewport(w);
  return {viewport_.x + v.x * viewport_.w, viewport_.y + (1.0f - v.y) * viewport_.h};
}

}  // namespace yoink
