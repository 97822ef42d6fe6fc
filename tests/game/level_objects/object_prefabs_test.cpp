// The shared level-object prefabs a designer places: every file under
// content/Prefabs/Objects loads cleanly and carries the markers play relies on
// (targets named "target" with a trigger, traps tagged "Player" on the trap
// layer, walls and posts solid on the wall layer). One scene with all of them
// is rendered headless to build/look/level_objects_prefabs.png for a look by eye.

#include "engine/anim/anim_components.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "game/level_objects/level_layers.h"
#include "game/level_objects/level_objects_components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace yoink {
namespace {

namespace fs = std::filesystem;

// Unlike the fixture rigs, this one leaves contentDir at its default. The component types are
// registered in the constructor, before a test can instantiate a prefab that names them, and
// gravity is zero so that loose bodies stay where a prefab puts them.
struct ContentRig {
  static EngineOptions Options() {
    EngineOptions o;
    o.logToStderr = false;  // the real content folder
    return o;
  }
  // Must stay the first data member: physics and log are both initialised from engine, and members
  // are built in the order they are declared.
  Engine engine{Options()};
  Physics& physics = engine.AddSystem(std::make_unique<Physics>(engine));
  LogCapture log{engine.GetLog()};
  ContentRig() {
    RegisterPhysicsComponents(engine.Components());
    RegisterRenderComponents(engine.Components());
    RegisterAnimComponents(engine.Components());
    RegisterLevelObjectComponents(engine.Components());
    physics.SetGravity({0, 0, 0});
  }
};

// Gives the bare names of the .json files directly in the folder, so Post.json becomes "Post",
// ready to follow "Prefabs/Objects/". Subfolders are not entered. A missing folder makes
// directory_iterator throw, which fails the calling test.
std::vector<std::string> ObjectPrefabs() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(YOINK_CONTENT_DIR) / "Prefabs" / "Objects"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting keeps the traces in the same order on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

// Depth first, a parent before its children. The callback must not add or remove children, since
// the loop is still walking the list.
void Visit(GameObject& o, const std::function<void(GameObject&)>& f) {
  f(o);
  for (Transform* c : o.GetTransform().Children()) Visit(c->Owner(), f);
}

TEST(ObjectPrefabs, EachLoadsWithTheMarkersPlayNeeds) {
  std::vector<std::string> names = ObjectPrefabs();
  // Guards against an empty or wrong folder, where the loop below would run zero times and pass.
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A fresh engine for each prefab, so errors logged by one cannot be blamed on the next.
    ContentRig rig;
    GameObject* root = rig.engine.GetResources().Instantiate("Prefabs/Objects/" + name);
    ASSERT_NE(root, nullptr);
    rig.engine.Run(0.1f);
    EXPECT_FALSE(rig.log.Contains(LogLevel::Error, "")) << (rig.log.Lines().empty() ? "" : rig.log.Lines()[0].text);

    // Counted over the whole tree, because the markers may sit on children rather than on the
    // root.
    int traps = 0, walls = 0, sprites = 0;
    Visit(*root, [&](GameObject& o) {
      for (SpriteRenderer* sr : o.GetComponents<SpriteRenderer>()) {
        ++sprites;
        EXPECT_FALSE(sr->sprite.IsPlaceholder()) << o.Name();
      }
      bool tagged = o.CompareTag("Player");
      Collider* col = o.GetComponent<Collider>();
      if (tagged) {
        ++traps;
        EXPECT_NE(col, nullptr) << o.Name() << " is a trap without a collider";
        EXPECT_EQ(o.Layer(), kTrapLayer) << o.Name();
      }
      if (o.Layer() == kWallLayer) {
        ++walls;
        // ASSERT because the next line dereferences col. Inside the lambda it leaves only this
        // call, so the walk goes on with the next object.
        ASSERT_NE(col, nullptr) << o.Name();
        EXPECT_FALSE(col->isTrigger) << o.Name() << ": the arm winds only round solid walls";
      }
    });
    EXPECT_GT(sprites, 0);
    // The file name picks the rule: Trap_Saw needs a tagged trap, Target_Key is checked at its
    // root, and any other name, such as Post, needs an object on the wall layer. A new kind of
    // prefab without walls needs a branch of its own.
    if (name.starts_with("Trap_")) {
      EXPECT_GT(traps, 0);
    } else if (name.starts_with("Target_")) {
      EXPECT_EQ(root->Name(), "target");
      EXPECT_EQ(root->Tag(), "Untagged");
      Collider* col = root->GetComponent<Collider>();
      ASSERT_NE(col, nullptr);
      EXPECT_TRUE(col->isTrigger);
    } else {
      EXPECT_GT(walls, 0) << "walls and posts sit on the wall layer";
    }
  }
}

TEST(ObjectPrefabs, AllOfThemInOneSceneToPng) {
  ContentRig rig;
  Renderer& r = rig.engine.AddSystem(Renderer::Create(rig.engine, RendererOptions{}));
  struct Place {
    const char* prefab;
    float x, y;
  };
  // Written by hand, not read from the folder, so a new prefab shows up in the picture only once
  // it is added here. The timed spikes at y -4.8 must stay last, because the delay override goes
  // to children.back().
  const Place places[] = {
      {"Target_Gem", -3.2f, 7.4f},       {"Target_Cake", 0, 7.4f},           {"Target_Key", 3.2f, 7.4f},
      {"Post", -4.0f, 4.6f},             {"Wall", -0.6f, 4.6f},              {"WallBlock", 3.7f, 4.6f},
      {"Trap_Spikes", -3.3f, 1.6f},      {"Trap_Flame", 0.2f, 1.8f},         {"Trap_SpinningSaw", 3.4f, 1.8f},
      {"Trap_Saw", -2.6f, -1.4f},        {"Trap_MovingBlade", 2.7f, -1.4f},
      {"Trap_Door", -2.6f, -7.6f},       {"Trap_TimedSpikes", 2.4f, -7.2f},  {"Trap_TimedSpikes", 2.4f, -4.8f},
  };
  nlohmann::json children = nlohmann::json::array();
  children.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                      {"components", {{{"type", "Camera"}, {"orthographicSize", 9.6}, {"backgroundColor", "#FFF6E5"}}}}});
  for (const Place& p : places) children.push_back({{"prefab", std::string("Prefabs/Objects/") + p.prefab}, {"position", {p.x, p.y}}});
  // The upper timed spikes wait longer before they first come up, so both states are seen.
  children.back()["overrides"] = {{"", {{"TrapConTraiDongMo", {{"delay", 3.0}}}}}};
  GameObject* root = rig.engine.GetResources().InstantiateJson({{"name", "Showroom"}, {"children", children}}, "showroom.json");
  ASSERT_NE(root, nullptr);
  // At 1 s the upper spikes are still inside their 3 s delay, while the lower ones run on the
  // prefab's own timing.
  rig.engine.Run(1.0f);  // the saw and blade under way, the door opening, a sparkle or two out

  fs::path dir = fs::path(YOINK_FIXTURES_DIR) / ".." / ".." / "build" / "look";
  fs::create_directories(dir);
  // The picture is not compared with anything; the test asks only that it is written and that no
  // error was logged.
  ASSERT_TRUE(r.CapturePng((dir / "level_objects_prefabs.png").string()));
  EXPECT_FALSE(rig.log.Contains(LogLevel::Error, "")) << (rig.log.Lines().empty() ? "" : rig.log.Lines()[0].text);
}

}  // namespace
}  // namespace yoink
