#pragma once
// A level object's placement in the plane, composed from the position, rotation
// (degrees about z) and scale fields of the level file, as the level tools read it.

#include <nlohmann/json.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace yoink::levelgen {

// world = o + ax * x + ay * y.
struct Frame {
  glm::vec2 o{0.0f}, ax{1, 0}, ay{0, 1};
  glm::vec2 Apply(glm::vec2 p) const { return o + ax * p.x + ay * p.y; }
  glm::vec2 Linear(glm::vec2 p) const { return ax * p.x + ay * p.y; }
  float Scale() const { return std::max(glm::length(ax), glm::length(ay)); }
};

// A JSON [x, y(, z)] as a vector; `fallback` when it is anything else.
inline glm::vec2 Vec(const nlohmann::json& v, glm::vec2 fallback = {0, 0}) {
  if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return fallback;
  return {v[0].get<float>(), v[1].get<float>()};
}

// The frame of `node` placed under `parent`.
inline Frame Local(const Frame& parent, const nlohmann::json& node) {
  glm::vec2 pos = Vec(node.value("position", nlohmann::json()));
  float rot = node.value("rotation", nlohmann::json(0)).is_number() ? node.value("rotation", 0.0f) : 0.0f;
  glm::vec2 scale{1, 1};
  if (auto it = node.find("scale"); it != node.end()) {
    if (it->is_number()) scale = {it->get<float>(), it->get<float>()};
    else scale = Vec(*it, {1, 1});
  }
  float a = glm::radians(rot);
  glm::vec2 ax{std::cos(a) * scale.x, std::sin(a) * scale.x};
  glm::vec2 ay{-std::sin(a) * scale.y, std::cos(a) * scale.y};
  Frame f;
  f.o = parent.Apply(pos);
  f.ax = parent.Linear(ax);
  f.ay = parent.Linear(ay);
  return f;
}

}  // namespace yoink::levelgen
