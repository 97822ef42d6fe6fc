#include "game/dark_mode/dark_cover.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite_renderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {

// Grid lines across each light's disc, per axis: enough for the fade to read
// as a smooth round edge.
constexpr int kStepsAcrossALight = 24;

// The cover's grid lines along one axis: the rectangle's two edges, plus fine
// lines across every light that reaches into it. Cells away from the lights
// stay whole, so the cover costs a few hundred triangles however large it is.
std::vector<float> GridLines(float from, float to, std::span<const DarkCover::Light> lights, bool alongX) {
  std::vector<float> lines{from, to};
  for (const DarkCover::Light& l : lights) {
    const float c = alongX ? l.centre.x : l.centre.y;
    for (int k = 0; k <= kStepsAcrossALight; ++k) {
      const float v = c - l.radius + 2.0f * l.radius * static_cast<float>(k) / kStepsAcrossALight;
      if (v > from && v < to) lines.push_back(v);
    }
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end(), [](float a, float b) { return b - a < 1e-4f; }), lines.end());
  return lines;
}

}  // namespace

void DarkCover::Describe(TypeBuilder<DarkCover>& t) {
  t.Base<Drawable>()
      .Field("shade", &DarkCover::shade)
      .Field("lightRadius", &DarkCover::lightRadius)
      .Field("clearShare", &DarkCover::clearShare);
}

float DarkCover::CoverAt(glm::vec2 p, std::span<const Light> lights, float clearShare) {
  float cover = 1.0f;
  for (const Light& l : lights) {
    if (l.radius <= 0) continue;
    const float inner = l.radius * std::clamp(clearShare, 0.0f, 0.99f);
    const float t = std::clamp((glm::distance(p, l.centre) - inner) / (l.radius - inner), 0.0f, 1.0f);
    cover = std::min(cover, t * t * (3.0f - 2.0f * t));
  }
  return cover;
}

std::vector<DarkCover::Light> DarkCover::CurrentLights() const {
  std::vector<Light> out;
  for (const Ref<GameObject>& o : lights) {
    if (!o || !o->ActiveInHierarchy()) continue;
    const Transform& t = o->GetTransform();
    const glm::vec3 p = t.Position();
    out.push_back({{p.x, p.y}, lightRadius * std::abs(t.LossyScale().x)});
  }
  return out;
}

void DarkCover::Draw(RenderContext& rc) {
  if (!shade || !shade->GetSprite()) return;
  const Color tint = shade->GetColor();
  if (tint.a <= 0) return;
  const Transform& t = GetTransform();
  const glm::vec3 centre = t.Position();
  const glm::vec2 half = shade->GetSprite().WorldSize() * glm::vec2(std::abs(t.LossyScale().x), std::abs(t.LossyScale().y)) * 0.5f;
  const glm::vec2 pivotShift = (glm::vec2(0.5f) - shade->GetSprite().Pivot()) * half * 2.0f;
  const glm::vec2 lo = glm::vec2(centre) + pivotShift - half, hi = glm::vec2(centre) + pivotShift + half;

  const std::vector<Light> lit = CurrentLights();
  const std::vector<float> xs = GridLines(lo.x, hi.x, lit, true);
  const std::vector<float> ys = GridLines(lo.y, hi.y, lit, false);
  std::vector<DrawVertex> vertices;
  vertices.reserve(xs.size() * ys.size());
  for (float y : ys)
    for (float x : xs) {
      Color c = tint;
      c.a = tint.a * CoverAt({x, y}, lit, clearShare);
      vertices.push_back({{x, y}, c, {0, 0}});
    }
  std::vector<int> indices;
  const int w = static_cast<int>(xs.size());
  indices.reserve((xs.size() - 1) * (ys.size() - 1) * 6);
  for (int j = 0; j + 1 < static_cast<int>(ys.size()); ++j)
    for (int i = 0; i + 1 < w; ++i) {
      const int a = j * w + i, b = a + 1, c = a + w, d = c + 1;
      // A cell wholly inside a light's clear middle draws nothing.
      if (vertices[a].color.a <= 0 && vertices[b].color.a <= 0 && vertices[c].color.a <= 0 && vertices[d].color.a <= 0) continue;
      indices.insert(indices.end(), {a, b, d, a, d, c});
    }
  if (!indices.empty()) rc.DrawTriangles(vertices, indices);
}

}  // namespace yoink
