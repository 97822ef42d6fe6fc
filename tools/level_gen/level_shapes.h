#pragma once
// A level seen from above as the solver and the similarity measure need it:
// every collider flattened into circles (a box becomes a row of circles), sorted
// into the solid ones the arm winds round, the traps, and the traps that move,
// blink or switch; plus the hand, the target, the buttons and the pickups.
// Nested prefabs are read from the content folder.

#include <nlohmann/json.hpp>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace yoink::levelgen {

struct Circle {
  glm::vec2 c{0.0f};
  float r = 0;
  int owner = -1;        // index of the top-level child it belongs to
};

struct Button {
  glm::vec2 at{0.0f};
  std::vector<std::string> switchesOff;  // top-level names of what it switches off
};

// One placed thing, for comparing levels: its kind and where it sits.
struct Feature {
  std::string kind;      // prefab name or the kind of component that makes it matter
  glm::vec2 at{0.0f};
};

struct LevelShapes {
  std::vector<Circle> solid;     // walls, posts, blocks (layer 8)
  std::vector<Circle> danger;    // traps that stay put and stay on
  std::vector<Circle> timed;     // traps that move, blink, grow or switch on and off
  std::vector<std::string> ownerNames;  // names of the top-level children, for `owner`
  std::vector<glm::vec2> corners;       // points just outside the corners of solid boxes
  std::vector<Button> buttons;
  std::vector<glm::vec2> pickups;       // further objects named "target"
  std::vector<Feature> features;
  glm::vec2 hand{0, -6.5f};
  glm::vec2 target{0.0f};
  bool hasTarget = false;
  std::vector<glm::vec2> hint;          // the level's hint path
};

// Throws std::runtime_error naming the file and the field when the level or a
// prefab it uses cannot be read.
LevelShapes ReadShapes(const nlohmann::json& level, const std::string& name, const std::string& contentDir);

}  // namespace yoink::levelgen
