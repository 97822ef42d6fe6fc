/*
 * Strokes one flattened copy of the points twice, the outline at full width and then the narrower
 * fill over it, so the outline is left showing as a rim.
 */
#include "engine/render/arm_mesh_renderer.h"

#include "engine/render/render_context.h"

#include <algorithm>

namespace yoink {

void ArmMeshRenderer::Draw(RenderContext& rc) {
  if (points_.empty() || width <= 0) return;
  flat_.clear();
  for (const glm::vec3& p : points_) flat_.emplace_back(p.x, p.y);
  std::span<const glm::vec2> pts(flat_);
  if (outlineWidth > 0 && outlineColor.a > 0) {
    float w = width;
    rc.DrawPolyline(pts, std::span<const float>(&w, 1), std::span<const Color>(&outlineColor, 1));
  }
  // At the defaults the fill is 0.34 - 2 * 0.07 = 0.20 wide.
  float inner = width - 2 * std::max(outlineWidth, 0.0f);
  if (inner > 0 && materialColor.a > 0)
    rc.DrawPolyline(pts, std::span<const float>(&inner, 1), std::span<const Color>(&materialColor, 1));
}

}  // namespace yoink
