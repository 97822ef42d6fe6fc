#pragma once
// TrapGame: the base of every level object that reacts to the hand. The hand
// calls HitMe when it touches a losing object (tag "Player"/"Player2"), when its
// arm crosses the trap layer, and 0.3 s after it grabs the object named
// "target"; each trap or target shows its own reaction there. Losing or winning
// is decided by the hand, not here.

#include "engine/core/component.h"

namespace yoink {

class TrapGame : public Component {
  YOINK_COMPONENT(TrapGame)
 public:
  // Set on objects named "target": while the player drags, passing over such a
  // target hides the hint path (the hand reads it; nothing here does).
  bool targetTrue = false;

  static void Describe(TypeBuilder<TrapGame>& t) {
    t.Field("targetTrue", &TrapGame::targetTrue).Method("HitMe", &TrapGame::HitMe);
  }

  // The object's reaction to being touched or taken.
  virtual void HitMe() = 0;
};

}  // namespace yoink
