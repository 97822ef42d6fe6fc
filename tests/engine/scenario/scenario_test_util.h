#pragma once
// A small world for scenario tests: a box that follows the pointer while it is
// pressed on it, loaded from tests/fixtures/scenario.

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scenario/game_host.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_run.h"

#include <glm/geometric.hpp>

#include <sstream>
#include <string>

namespace yoink {

// Picks its object up when the pointer goes down within `radius`, carries it while
// held, and notes where it was dropped.
class PointerFollower : public Component {
  YOINK_COMPONENT(PointerFollower)
 public:
  float radius = 0.5f;
  glm::vec3 dropPosition{0.0f};
  int drops = 0;
  std::string label = "box";

  static void Describe(TypeBuilder<PointerFollower>& t) {
    t.Field("radius", &PointerFollower::radius)
        .Field("dropPosition", &PointerFollower::dropPosition)
        .Field("drops", &PointerFollower::drops)
        .Field("label", &PointerFollower::label)
        .Method("Reset", &PointerFollower::Reset)
        .Method("Rename", &PointerFollower::Rename)
        .Method("Quit", &PointerFollower::Quit);
  }
  void Reset() { drops = 0; }
  void Rename(std::string name) { label = std::move(name); }
  void Quit() { GetEngine().RequestQuit(); }

  void Update() override {
    Input* in = GetEngine().GetSystem<Input>();
    glm::vec3 pointer = in->PointerWorldPosition();
    glm::vec3 here = GetTransform().Position();
    if (in->PointerDown() && glm::distance(glm::vec2(pointer), glm::vec2(here)) <= radius) grabbed_ = true;
    if (!grabbed_) return;
    GetTransform().SetPosition({pointer.x, pointer.y, here.z});
    if (in->PointerUp()) {
      grabbed_ = false;
      dropPosition = GetTransform().Position();
      ++drops;
      GetEngine().GetLog().Info("dropped at {}, {}", dropPosition.x, dropPosition.y);
    }
  }

 private:
  bool grabbed_ = false;
};

// Runs script text against a SceneHost that knows PointerFollower, in a fresh profile
// unless one is given.
struct ScriptResult {
  int exitCode = -1;
  std::string report;
  int boots = 0;
};

inline ScriptResult RunScript(const std::string& text, const std::string& profileDir = {},
                              const std::string& label = "test.txt") {
  ScriptResult r;
  SceneHost host([&](Engine& e) {
    ++r.boots;
    e.Components().Register<PointerFollower>();
  });
  ScenarioCommands commands;
  AddStandardCommands(commands);
  std::ostringstream report;
  ScenarioOptions o;
  o.profileDir = profileDir;
  o.contentDir = YOINK_FIXTURES_DIR "/scenario";
  o.report = &report;
  {
    ScenarioRun run(host, commands, o);
    r.exitCode = label.find('/') == std::string::npos ? run.RunText(text, label) : run.RunFile(label);
  }
  r.report = report.str();
  return r;
}

}  // namespace yoink
