#include "game/level_objects/cuasobang67.h"

#include "engine/core/game_object.h"
#include "game/audio/level_sound.h"
#include "game/flow/level_content.h"
#include "game/hand/drag_hand.h"

namespace yoink {

void Cuasobang67::Describe(TypeBuilder<Cuasobang67>& t) {
  t.Base<TrapGame>()
      .Field("Show", &Cuasobang67::Show)
      .Field("Off", &Cuasobang67::Off)
      .Field("hand", &Cuasobang67::hand)
      .Field("Check", &Cuasobang67::Check)
      .Field("loa", &Cuasobang67::loa)
      .Field("checkThua", &Cuasobang67::checkThua)
      .Method("HitMe", &Cuasobang67::HitMe);
}

void Cuasobang67::HitMe() {
  if (Check) return;
  Check = true;
  if (loa) loa->CheckSound3 = true;
  if (Show) Show->SetActive(true);
  if (hand) {
    // Set after the hand's own "Player2" rule, so the window has the last word
    // on which presentation the loss uses.
    if (hand->Lvme) hand->Lvme->modelClose = checkThua;
    hand->OnObstacleTouched();
  }
  if (Off) Off->SetActive(false);
}

}  // namespace yoink
