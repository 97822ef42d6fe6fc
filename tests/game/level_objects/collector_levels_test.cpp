// Every shipped collector level (a basket that must sweep up fruit on its way
// back): the fruit is not the prize. Releasing the hand on the fruit nearest its
// start takes nothing and does not win; the level is still won by its hint path.

#include "engine/core/game_object.h"
#include "game/bot/bot.h"
#include "game/hand/drag_hand.h"
#include "game/level_objects/target_effect.h"
#include "tests/game/bonus_levels/special_play.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace yoink {
namespace {

// The levels whose file holds a collector target.
std::vector<int> CollectorLevels() {
  std::vector<int> out;
  for (int n : AvailableLevels(YOINK_CONTENT_DIR)) {
    std::ifstream in(std::string(YOINK_CONTENT_DIR) + "/Level/lv" + std::to_string(n) + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    if (ss.str().find("\"TARGET47\"") != std::string::npos) out.push_back(n);
  }
  return out;
}

bool Within(const GameObject& o, const GameObject& root) {
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (&t->Owner() == &root) return true;
  return false;
}

// The fruit (an object named "target" other than the hand's prize) nearest the hand.
bool NearestFruit(int level, glm::vec2& at, std::string& why) {
  special_test::SpecialPlay play("Level/lv" + std::to_string(level));
  DragHand* hand = play.Hand();
  if (!hand || !hand->target) {
    why = "no hand with a prize";
    return false;
  }
  glm::vec2 start(hand->GetTransform().Position());
  float best = std::numeric_limits<float>::infinity();
  std::vector<GameObject*> all;
  auto walk = [&](auto& self, Transform& t) -> void {
    GameObject& o = t.Owner();
    if (o.Name() == "target" && !Within(o, *hand->target)) all.push_back(&o);
    for (Transform* c : t.Children()) self(self, *c);
  };
  walk(walk, play.root->GetTransform());
  for (GameObject* o : all) {
    glm::vec2 p(o->GetTransform().Position());
    if (glm::distance(p, start) < best) {
      best = glm::distance(p, start);
      at = p;
    }
  }
  if (all.empty()) why = "no fruit";
  return !all.empty();
}

TEST(CollectorLevels, TheFruitIsNotThePrizeAndTheHintStillWins) {
  const std::vector<int> levels = CollectorLevels();
  ASSERT_FALSE(levels.empty());
  BotOptions o;
  o.contentDir = YOINK_CONTENT_DIR;
  for (int n : levels) {
    SCOPED_TRACE("lv" + std::to_string(n));
    glm::vec2 fruit{0.0f};
    std::string why;
    ASSERT_TRUE(NearestFruit(n, fruit, why)) << why;

    BotLevel onFruit = LevelFromResource("Level/lv" + std::to_string(n));
    onFruit.route = {BotStep{fruit, 0}};
    onFruit.skipTapCheck = true;
    BotOptions quick = o;
    quick.timeLimit = 6.0f;  // taken fruit would be back at the start well within this
    BotResult taken = PlayLevel(onFruit, quick);
    EXPECT_FALSE(taken.won) << "released on the fruit at (" << fruit.x << ", " << fruit.y << "): " << BotLine(taken);

    BotResult byHint = PlayLevel(LevelFromResource("Level/lv" + std::to_string(n)), o);
    EXPECT_TRUE(byHint.won) << BotLine(byHint);
  }
}

}  // namespace
}  // namespace yoink
