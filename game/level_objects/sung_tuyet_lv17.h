#pragma once
// SungTuyetlv17: a snow gun. When the hand enters its sensor (`boxme`, a
// trigger) or touches it as a trap, the sensor goes off and the snow (`tuyet`,
// which starts folded to nothing) blows out to its full spread in 0.2 s.

#include "engine/core/ref.h"
#include "game/level_objects/trap_game.h"

namespace yoink {

class Collider;

class SungTuyetlv17 : public TrapGame {
  YOINK_COMPONENT(SungTuyetlv17)
 public:
  static void Describe(TypeBuilder<SungTuyetlv17>& t);

  Ref<GameObject> tuyet;
  Ref<Collider> boxme;

  void HitMe() override;
  void OnTriggerEnter(const Contact& c) override;
};

}  // namespace yoink
