#pragma once
// LineRenderer: a stroke through its positions, with round joins and caps.
// Width runs from startWidth to endWidth and colour from startColor to
// endColor along the line's length; widthMultiplier scales the width (0 hides
// the line). Positions are world points, or local to the object when
// useWorldSpace is false. The stroke is drawn as one shape, so a semi-transparent
// line shows no darker overlaps at its joints.

#include "engine/core/color_target.h"
#include "engine/render/drawable.h"

#include <glm/vec3.hpp>

#include <vector>

namespace yoink {

class LineRenderer : public Drawable, public ColorTarget {
  YOINK_COMPONENT(LineRenderer)
 public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  static void Describe(TypeBuilder<LineRenderer>& t) {
    t.Base<Drawable>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
  }

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or drops points from the end.
  void SetPositionCount(int n);
  // Out-of-range indices are ignored (set) or give the origin (get).
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
  void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
  void SetColors(const Color& start, const Color& end) { startColor = start; endColor = end; }

  // Fades and tints both ends together; reads the start colour.
  Color GetColor() const override { return startColor; }
  void SetColor(const Color& c) override { startColor = endColor = c; }

  void Draw(RenderContext& rc) override;
};

}  // namespace yoink
