/*
 * Checks a level's object tree and throws a LoadError at the first component that breaks a rule.
 * It walks the tree depth first with its own stack, comparing component type names with two lists:
 * managers that a level may not carry, and types that may not appear twice. Errors name the object
 * by its path from the root.
 */
#include "game/flow/level_tree_check.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/load_error.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace yoink {

namespace {

// The managers that live once, in the main scene, for the whole run.
constexpr std::array<std::string_view, 10> kSingleManagers = {
    "GameController", "GameConfig",   "UIController", "AdsManager",         "Bridge",
    "SoundManager",   "ThemeManager", "RateController", "SponsoredCampaigns", "BackButton"};

// Components a level has exactly one of (at most one of, for DragHand).
constexpr std::array<std::string_view, 2> kOnePerLevel = {"LevelContent", "DragHand"};

std::string PathOf(const GameObject& obj, const GameObject& root) {
  std::vector<const GameObject*> chain;
  // Climbs from the object to the root, so the chain is collected backwards and read in reverse
  // below. For the root itself the chain is empty and the path is just its name.
  for (const GameObject* o = &obj; o && o != &root; o = o->Parent()) chain.push_back(o);
  std::string path = root.Name();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->Name();
  return path;
}

}  // namespace

void CheckLevelTree(const GameObject& root, const std::string& file) {
  // One slot per entry of kOnePerLevel, in the same order, holding the object where that type was
  // first met.
  std::array<const GameObject*, kOnePerLevel.size()> first{};
  std::vector<const GameObject*> stack{&root};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->Components()) {
      const std::string& type = c->Type().name;
      if (std::ranges::find(kSingleManagers, type) != kSingleManagers.end())
        throw LoadError(file, PathOf(*o, root) + "." + type,
                        fmt::format("a level cannot carry the game's {} (the main scene holds the only one)", type));
      auto one = std::ranges::find(kOnePerLevel, type);
      if (one == kOnePerLevel.end()) continue;
      const GameObject*& seen = first[size_t(one - kOnePerLevel.begin())];
      if (seen)
        throw LoadError(file, PathOf(*o, root) + "." + type,
                        fmt::format("a second {} (the first is on {})", type, PathOf(*seen, root)));
      seen = o;
    }
    const auto& children = o->GetTransform().Children();
    // Pushed in reverse so that the first child is popped first; this makes "the first" in the
    // error the earlier one in tree order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Owner());
  }
}

}  // namespace yoink
