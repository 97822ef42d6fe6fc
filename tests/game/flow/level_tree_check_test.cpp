// Levels that load but would break the running game: the game's own managers on
// them, the main scene nested in them, two LevelContent or two DragHand. Each is
// refused before anything in it wakes, with the file, the object and the component.

#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/flow/level_tree_check.h"
#include "game/game_components.h"
#include "game/hand/hand_components.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace yoink {
namespace {

TEST(LevelTreeCheck, RefusesLevelsThatWouldFightTheRunningGame) {
  struct Case {
    const char* name;
    const char* json;
    const char* message;  // empty: the level loads
  };
  const Case cases[] = {
      {"a plain level", R"({"name": "lv9", "components": [{"type": "LevelContent"}], "children": [{"name": "Hand"}]})", ""},
      {"a game controller on the root",
       R"({"name": "lv9", "components": [{"type": "LevelContent"}, {"type": "GameController"}]})",
       "lv9.json: lv9.GameController: a level cannot carry the game's GameController (the main scene holds the only one)"},
      {"a screen controller deeper down",
       R"({"name": "lv9", "components": [{"type": "LevelContent"}], "children": [{"name": "Ui", "children": [{"name": "C", "components": [{"type": "UIController"}]}]}]})",
       "lv9.json: lv9/Ui/C.UIController: a level cannot carry the game's UIController (the main scene holds the only one)"},
      {"the main scene nested", R"({"name": "lv9", "components": [{"type": "LevelContent"}], "children": [{"prefab": "Scenes/Main"}]})",
       "lv9.json: lv9/Main/GameManager.GameConfig: a level cannot carry the game's GameConfig (the main scene holds the only one)"},
      {"two LevelContent", R"({"name": "lv9", "components": [{"type": "LevelContent"}], "children": [{"name": "Copy", "components": [{"type": "LevelContent"}]}]})",
       "lv9.json: lv9/Copy.LevelContent: a second LevelContent (the first is on lv9)"},
      {"two DragHand", R"({"name": "lv9", "children": [{"name": "Hand", "components": [{"type": "DragHand"}]}, {"name": "Hand2", "components": [{"type": "DragHand"}]}]})",
       "lv9.json: lv9/Hand2.DragHand: a second DragHand (the first is on lv9/Hand)"},
  };
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("yoink-tree-check-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    // A bare game (every component kind known, no main scene), as the validator loads levels.
    SceneHost host([](Engine& e) {
      RegisterGameComponents(e.Components());
      RegisterHandComponents(e.Components());
    });
    BootSettings settings;
    settings.profileDir = profile.string();
    settings.logToStderr = false;
    settings.withAudio = false;
    settings.withRenderer = false;
    host.Boot(settings);
    Engine& engine = *host.GetEngine();
    const size_t before = engine.GetScene().ObjectCount();
    try {
      engine.GetResources().InstantiateJson(Resources::ParseJson(c.json, "lv9.json"), "lv9.json", nullptr, CheckLevelTree);
      EXPECT_STREQ(c.message, "") << c.name;
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
      EXPECT_EQ(engine.GetScene().ObjectCount(), before) << c.name;
    }
  }
  std::filesystem::remove_all(profile);
}

}  // namespace
}  // namespace yoink
