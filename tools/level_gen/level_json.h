#pragma once
// Small builders for the level file's JSON, shared by the generator and the
// recipes: positions rounded to hundredths as the hand-made files are written.

#include "game/level_objects/level_layers.h"

#include <nlohmann/json.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <string>

namespace yoink::levelgen {

inline float R2(float v) { return std::round(v * 100.0f) / 100.0f; }
inline nlohmann::json Pos(float x, float y) { return nlohmann::json::array({R2(x), R2(y)}); }
inline nlohmann::json Pos(glm::vec2 p) { return Pos(p.x, p.y); }

inline nlohmann::json Sprite(const std::string& sprite, int order, const char* layer = nullptr) {
  nlohmann::json c = {{"type", "SpriteRenderer"}, {"sprite", sprite}, {"orderInLayer", order}};
  if (layer) c["sortingLayer"] = layer;
  return c;
}

inline nlohmann::json Obj(const std::string& name, glm::vec2 at, nlohmann::json components = nlohmann::json::array()) {
  nlohmann::json o = {{"name", name}, {"position", Pos(at)}};
  if (!components.empty()) o["components"] = std::move(components);
  return o;
}

// Makes `o` a losing object: the tag the hand loses on touching ("Player") and
// the trap layer, which the hand's way back along its arm is checked against.
inline void MarkAsTrap(nlohmann::json& o) {
  o["tag"] = "Player";
  o["layer"] = kTrapLayer;
}

// An instance of "Prefabs/Objects/<prefab>".
inline nlohmann::json Prefab(const std::string& prefab, const std::string& name, glm::vec2 at) {
  return {{"prefab", "Prefabs/Objects/" + prefab}, {"name", name}, {"position", Pos(at)}};
}

// An instance of "Prefabs/Gadgets/<prefab>".
inline nlohmann::json Gadget(const std::string& prefab, const std::string& name, glm::vec2 at) {
  return {{"prefab", "Prefabs/Gadgets/" + prefab}, {"name", name}, {"position", Pos(at)}};
}

}  // namespace yoink::levelgen
