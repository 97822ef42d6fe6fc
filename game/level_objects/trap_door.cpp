/*
 * The door cycles because Move leads back to itself through a tween and then a delay. Each call
 * reverses `up`, and that flag picks the destination, the collider's change and the pause that
 * follows. With the three default times of 1 s, a full cycle takes 4 s: slide, pause open, slide
 * back, pause shut.
 */
#include "game/level_objects/trap_door.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/task_util.h"
#include "game/level_objects/level_object_check.h"

namespace yoink {

void TrapDoor::Describe(TypeBuilder<TrapDoor>& t) {
  t.Field("pos1", &TrapDoor::pos1)
      .Field("pos2", &TrapDoor::pos2)
      .Field("trapMove", &TrapDoor::trapMove)
      .Field("doorCollider", &TrapDoor::doorCollider)
      .Field("switchObj", &TrapDoor::switchObj)
      .Field("timeMove", &TrapDoor::timeMove)
      .Field("timeDelayUp", &TrapDoor::timeDelayUp)
      .Field("timeDelayDown", &TrapDoor::timeDelayDown)
      .Field("up", &TrapDoor::up)
      .Method("Move", &TrapDoor::Move);
}

void TrapDoor::Move() {
  up = !up;
  if (switchObj) switchObj->SetActive(!up);
  // With one of these unset no tween starts, so nothing calls Move again and the error is logged
  // once; switchObj has already changed by then.
  const char* missing = !trapMove ? "trapMove" : !pos1 ? "pos1" : !pos2 ? "pos2" : nullptr;
  if (missing) {
    ReportLevelObjectError(*this, missing, "is not set; the door stands still");
    return;
  }
  Ref<TrapDoor> self(this);
  TweenManager& tweens = GetEngine().Tweens();
  if (up) {
    tweens.Move(trapMove, pos1->GetTransform().Position(), timeMove)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
          if (!self) return;
          // Cleared on arrival, not at the start of the slide, so a half-open door still blocks.
          if (self->doorCollider) self->doorCollider->SetEnabled(false);
          TaskUtil::Delay(self, [self] { self->Move(); }, self->timeDelayUp);
        });
  } else {
    if (doorCollider) doorCollider->SetEnabled(true);
    tweens.Move(trapMove, pos2->GetTransform().Position(), timeMove)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
          if (self) TaskUtil::Delay(self, [self] { self->Move(); }, self->timeDelayDown);
        });
  }
}

}  // namespace yoink
