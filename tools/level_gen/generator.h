#pragma once
// The level generator: turns a seed and a difficulty into a level built from the
// shared prefabs, in the same JSON shape as the hand-made levels, so a designer
// can open and edit any of them. A level is a stack of one to three obstacle
// bands between the hand and the target (each band one mechanic: a wall with a
// gap, a trap guarded by a post to wind round, a saw on a rail, a timed gate, a
// laser with its button...), a target with an effect (or a basket that has to
// sweep up pickups on the way back), and a scene dressing and an ending taken
// from a kit (backdrop, props, a character with win and lose animations).
//
// The generator only lays the level out. The hint path is the solver's
// business (solver.h): Generate() leaves a placeholder path that goes straight
// to the target, and SetHintPath() writes the found route into the level.

#include <nlohmann/json.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace yoink::levelgen {

// The mechanics a band can use, in the order a player first meets them.
enum class Mechanic {
  Wall,         // a wall across the scene with a gap at one side
  PostSpikes,   // a row of spikes on the way, a post beside it to wind the arm round
  PostFlame,    // the same with a flickering flame
  PostSaw,      // the same with a saw spinning in place
  Puffer,       // the same with a cactus that swells and shrinks
  RailSaw,      // a saw running to and fro on a rail across the way
  Blade,        // a toothed blade sliding on a short rail
  TimedSpikes,  // walls with a gap that spikes close on a timer
  Door,         // walls with a gap that a toothed door shuts on a timer
  LaserButton,  // a laser across the scene, switched off by a button on one side
  Collector,    // the target is a basket that must sweep up two pickups on the way back
  PostBomb,     // a bomb on the way (a gadget), a post to wind round
  MouseTrap,    // a pair of mousetraps on the way (a gadget), a post to wind round
  Lamp,         // a lamp on one side shining across the gap in a wall; it goes dark now and then
  CameraSmoke,  // a security camera watching a gap in a wall; a smoke cloud blinds it now and then
  Car,          // a road across the scene and a car driving along it
  Fish,         // a pond across the scene with fish jumping out of it; the arm crosses between them
  Count
};
const char* MechanicName(Mechanic m);
// "wall" ... "collector"; false when the name is unknown.
bool ParseMechanic(const std::string& name, Mechanic& out);
// False for a gadget mechanic whose prefab is not in the content folder.
bool MechanicAvailable(Mechanic m, const std::string& contentDir);

struct GenParams {
  uint64_t seed = 1;
  float difficulty = 0.5f;          // 0 (a first-day level) .. 1 (the hardest)
  std::vector<Mechanic> only;       // non-empty: the bands use only these
  bool introduce = false;           // a first meeting: one band of only.front(), nothing else
  bool ease = false;                // the easier variant of the same layout (slower, fewer traps)
  std::string name = "lv";          // the level root's name
  std::string recipe;               // non-empty: laid out from this recipe (recipes.h) instead of bands
};

struct GenLevel {
  nlohmann::json doc;               // the level file
  std::vector<Mechanic> mechanics;  // what the bands use, bottom to top
  std::vector<std::string> kinds;   // what a recipe level shows (its mechanics by name)
  std::string kit;                  // the dressing kit's name
  std::string recipe;               // the recipe it was laid out from
};

// Plans the level (its dressing, prize and obstacles), lays it out (where each
// thing stands) and writes the level file; the same parameters give the same file.
GenLevel Generate(const GenParams& p);

// Replaces the level's hint path (its "Hint" child's points; a hold becomes a
// point named "P<i> wait <seconds>"); the tutorial hand, if any, follows it.
struct HintPoint {
  glm::vec2 at{0.0f};
  float wait = 0;
};
void SetHintPath(nlohmann::json& doc, const std::vector<HintPoint>& path);

// Writes the level as the hand-made files are written: one-space indentation.
std::string LevelText(const nlohmann::json& doc);

}  // namespace yoink::levelgen
