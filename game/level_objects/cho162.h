#pragma once
// Cho162: a dog that ends the level when the hand touches it. The first touch
// (HitMe, from the hand touching it as a trap) hides the dog's picture, switches
// the level to its second losing presentation, loses the level through the
// hand, shows `Show` and hides `Off` (the dog's own staging of the bite). Later
// touches do nothing.

#include "engine/core/ref.h"
#include "game/level_objects/trap_game.h"

#include <vector>

namespace yoink {

class SpriteRenderer;
class DragHand;

class Cho162 : public TrapGame {
  YOINK_COMPONENT(Cho162)
 public:
  static void Describe(TypeBuilder<Cho162>& t);

  Ref<SpriteRenderer> sprme;
  std::vector<Ref<GameObject>> Off, Show;
  Ref<DragHand> hand;
  bool Check = false;  // has bitten

  void HitMe() override;
};

}  // namespace yoink
