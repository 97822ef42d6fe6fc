/*
 * Stages the dog's bite once: HitMe hides the picture, passes the loss to the hand, then applies
 * the two object lists.
 */
#include "game/level_objects/cho162.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/level_content.h"
#include "game/hand/drag_hand.h"
#include "game/level_objects/level_object_check.h"

namespace yoink {

void Cho162::Describe(TypeBuilder<Cho162>& t) {
  t.Base<TrapGame>()
      .Field("sprme", &Cho162::sprme)
      .Field("Off", &Cho162::Off)
      .Field("Show", &Cho162::Show)
      .Field("hand", &Cho162::hand)
      .Field("Check", &Cho162::Check)
      .Method("HitMe", &Cho162::HitMe);
}

void Cho162::HitMe() {
  if (Check) return;
  Check = true;
  if (sprme) sprme->Object().SetActive(false);
  if (hand) {
    // Chosen before the hand is told, so the presentation is already set when the loss is handled.
    if (hand->Lvme) hand->Lvme->modelClose = true;
    hand->OnObstacleTouched();
  } else {
    ReportLevelObjectError(*this, "hand", "is not set; the dog cannot end the level");
  }
  // Show goes before Off, so an object in both lists ends up hidden.
  for (const Ref<GameObject>& o : Show)
    if (o) o->SetActive(true);
  for (const Ref<GameObject>& o : Off)
    if (o) o->SetActive(false);
}

}  // namespace yoink
