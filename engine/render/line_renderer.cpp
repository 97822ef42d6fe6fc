/*
 * Builds a stroke whose width and colour are interpolated by distance travelled rather than by
 * point index. Draw flattens the points to the plane, measures the running length, and gives each
 * point its own width and colour for a single DrawPolyline call.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_context.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace yoink {

void LineRenderer::SetPositionCount(int n) {
  n = std::max(n, 0);
  glm::vec3 fill = positions.empty() ? glm::vec3(0) : positions.back();
  positions.resize(static_cast<size_t>(n), fill);
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : glm::vec3(0);
}

void LineRenderer::Draw(RenderContext& rc) {
  if (positions.empty() || widthMultiplier <= 0) return;
  // One visible end is enough to draw, since the colour fades between the two.
  if (startColor.a <= 0 && endColor.a <= 0) return;
  const size_t n = positions.size();
  std::vector<glm::vec2> pts(n);
  const Transform& t = GetTransform();
  for (size_t i = 0; i < n; ++i) {
    glm::vec3 p = useWorldSpace ? positions[i] : t.TransformPoint(positions[i]);
    pts[i] = {p.x, p.y};
  }
  // Width and colour run along the length, as a designer reads "start" and "end".
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
  float total = along.back();
  std::vector<float> widths(n);
  std::vector<Color> colors(n);
  for (size_t i = 0; i < n; ++i) {
    // Points at x = 0, 1 and 4 give u = 0, 0.25 and 1, so widths from 0.1 to 0.3 put 0.15 at the
    // middle one. When all points coincide the length is 0 and the index spreads u instead; a lone
    // point takes the start values.
    float u = total > 0 ? along[i] / total : (n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
    widths[i] = (startWidth + (endWidth - startWidth) * u) * widthMultiplier;
    colors[i] = Color::Lerp(startColor, endColor, u);
  }
  rc.DrawPolyline(pts, widths, colors);
}

}  // namespace yoink
