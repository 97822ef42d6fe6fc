#pragma once
// Level recipes: hand-written ideas for the generated levels. A recipe says which
// pieces a level holds and how they relate (which post shields the arm from which
// trap, what must happen first, which way the arm must wind, where the prize and
// the hand go); laying it out from a seed varies the positions a little, may
// mirror the whole scene and picks the speeds for the difficulty asked. The
// generator (generator.h) adds the dressing, the characters and the prize's
// look, and the solver proves each result.

#include <nlohmann/json.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace yoink::levelgen {

// The pieces a recipe laid out.
struct RecipeLayout {
  nlohmann::json children = nlohmann::json::array();  // gameplay objects, in the level file's shape
  glm::vec2 target{0, 4};
  float handX = 0;
  std::vector<glm::vec2> pickups;   // non-empty: the prize is a basket that must sweep these up
  std::vector<std::string> kinds;   // the mechanics shown, for the measured table ("door", "glove", ...)
  bool mirrored = false;
  bool laserAlarm = false;          // a laser gadget is in: the siren and the owl keep watch
};

struct Recipe {
  std::string name;
  int firstLevel = 101;             // the level number from which it may be played
  int weight = 1;                   // how demanding it is meant to be, 1 (gentle) .. 5 (a set piece)
  void (*lay)(class RecipeBuilder&) = nullptr;
};

const std::vector<Recipe>& Recipes();
// A recipe level names its recipe in an inactive child "Recipe <name>".
constexpr const char* kRecipeMarker = "Recipe ";
// The recipe a level file names, or "".
std::string RecipeOf(const nlohmann::json& level);
// Null when no recipe has that name.
const Recipe* FindRecipe(const std::string& name);

// Lays the recipe out. `difficulty` 0..1 sets speeds and gaps; `ease` makes the
// easier variant of the same layout (slower traps, wider gaps).
RecipeLayout LayRecipe(const Recipe& r, uint64_t seed, float difficulty, bool ease);

}  // namespace yoink::levelgen
