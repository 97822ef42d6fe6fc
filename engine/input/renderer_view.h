#pragma once
// The renderer's letterbox and main camera as Input's ScreenView. With no main
// camera in the scene, the world is seen as by a default camera (centred at the
// origin, half height 9.6) filling the letterboxed view.

#include "engine/input/screen_view.h"

namespace yoink {

class Renderer;

class RendererView : public ScreenView {
 public:
  // `renderer` must outlive this view.
  explicit RendererView(const Renderer& renderer) : renderer_(renderer) {}
  ScreenRect CanvasRect() const override;
  glm::vec2 WorldToScreen(const glm::vec3& world) const override;
  glm::vec3 ScreenToWorld(glm::vec2 screen) const override;

 private:
  const Renderer& renderer_;
};

// The default camera's mapping over a view rectangle.
glm::vec3 OrthographicScreenToWorld(const ScreenRect& view, glm::vec2 centre, float halfHeight, glm::vec2 screen);
glm::vec2 OrthographicWorldToScreen(const ScreenRect& view, glm::vec2 centre, float halfHeight, const glm::vec3& world);

}  // namespace yoink
