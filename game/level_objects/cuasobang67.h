#pragma once
// Cuasobang67: a window that ends the level when the hand touches it (HitMe).
// The first touch turns the level's second-kind fail sound into its third one
// (`loa`), shows `Show`, picks the losing presentation (`checkThua`: true for the
// level's second one, false for its first) and loses through the hand, then
// hides `Off`. Every reference is optional; later touches do nothing.

#include "engine/core/ref.h"
#include "game/level_objects/trap_game.h"

namespace yoink {

class DragHand;
class LevelSound;

class Cuasobang67 : public TrapGame {
  YOINK_COMPONENT(Cuasobang67)
 public:
  static void Describe(TypeBuilder<Cuasobang67>& t);

  Ref<GameObject> Show, Off;
  Ref<DragHand> hand;
  bool Check = false;
  Ref<LevelSound> loa;
  bool checkThua = true;

  void HitMe() override;
};

}  // namespace yoink
