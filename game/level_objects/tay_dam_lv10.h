#pragma once
// tayDamlv10: a punching glove on a spring. When the hand enters its sensor
// (its own trigger, `boxme`) or touches it as a trap, it waits 0.5 s, punches
// out to `PosUp` in 0.1 s and comes back to `posDow` in 0.1 s; the sensor is off
// for the whole punch and on again once the glove is back, so it punches again
// the next time the hand comes by. The glove (`TayDam`) is the trap.

#include "engine/core/ref.h"
#include "game/level_objects/trap_game.h"

namespace yoink {

class Collider;

class tayDamlv10 : public TrapGame {
  YOINK_COMPONENT(tayDamlv10)
 public:
  static void Describe(TypeBuilder<tayDamlv10>& t);

  Ref<GameObject> posDow, PosUp, TayDam;
  Ref<Collider> boxme;  // taken at start
  bool CheckVa = false;     // punching

  void HitMe() override;
  void Start() override;
  void OnTriggerEnter(const Contact& c) override;
};

}  // namespace yoink
