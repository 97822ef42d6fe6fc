#pragma once
// ArmMeshRenderer: the arm, a thick rounded stroke through world points (fed by
// the rope each frame, root to wrist), filled with its material colour over a
// darker outline. The material colour is what the game recolours (the rest
// colour of the hand's skin, reddening as the arm nears its limit).

#include "engine/core/color_target.h"
#include "engine/render/drawable.h"

#include <glm/vec3.hpp>

#include <initializer_list>
#include <span>
#include <vector>

namespace yoink {

class ArmMeshRenderer : public Drawable, public ColorTarget {
  YOINK_COMPONENT(ArmMeshRenderer)
 public:
  Color materialColor = Color::FromBytes(0xF6, 0xC5, 0x9B);
  Color outlineColor = Color::FromBytes(0x3D, 0x2B, 0x4F);
  float width = 0.34f;         // world units, outline included
  float outlineWidth = 0.07f;  // world units on each side; 0: no outline

  static void Describe(TypeBuilder<ArmMeshRenderer>& t) {
    t.Base<Drawable>()
        .Field("materialColor", &ArmMeshRenderer::materialColor)
        .Field("outlineColor", &ArmMeshRenderer::outlineColor)
        .Field("width", &ArmMeshRenderer::width)
        .Field("outlineWidth", &ArmMeshRenderer::outlineWidth);
  }

  Color MaterialColor() const { return materialColor; }
  void SetMaterialColor(const Color& c) { materialColor = c; }

  // World points from root to wrist; fewer than one point draws nothing. They are
  // copied into a buffer the arm keeps, so an arm fed every frame with about the
  // same number of points allocates nothing.
  void SetPoints(std::span<const glm::vec3> points) { points_.assign(points.begin(), points.end()); }
  void SetPoints(std::initializer_list<glm::vec3> points) { points_.assign(points); }
  const std::vector<glm::vec3>& Points() const { return points_; }

  Color GetColor() const override { return materialColor; }
  void SetColor(const Color& c) override { materialColor = c; }

  void Draw(RenderContext& rc) override;

 private:
  std::vector<glm::vec3> points_;
  std::vector<glm::vec2> flat_;  // the points in the plane, kept between frames
};

}  // namespace yoink
