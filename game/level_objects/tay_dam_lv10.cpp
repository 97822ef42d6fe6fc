/*
 * A hit runs as a chain of callbacks: HitMe checks the state, a delay starts the outward tween,
 * and the end of each step starts the next. CheckVa and the sensor change together, at the head of
 * the chain and again in its last callback. Each callback tests its Ref first, since the objects
 * may be gone by then.
 */
#include "game/level_objects/tay_dam_lv10.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/utility.h"
#include "game/level_objects/level_object_check.h"

namespace yoink {

void tayDamlv10::Describe(TypeBuilder<tayDamlv10>& t) {
  t.Base<TrapGame>()
      .Field("posDow", &tayDamlv10::posDow)
      .Field("PosUp", &tayDamlv10::PosUp)
      .Field("TayDam", &tayDamlv10::TayDam)
      .Field("boxme", &tayDamlv10::boxme)
      .Field("CheckVa", &tayDamlv10::CheckVa)
      .Method("HitMe", &tayDamlv10::HitMe);
}

void tayDamlv10::Start() { boxme = GetComponent<Collider>(); }

void tayDamlv10::OnTriggerEnter(const Contact& c) {
  if (c.other && c.other->Name() == "Hand") HitMe();
}

void tayDamlv10::HitMe() {
  if (CheckVa) return;
  // Tested before CheckVa or the sensor changes, so a refused hit leaves both as they were and the
  // next hit is examined afresh.
  const char* missing = !TayDam ? "TayDam" : !PosUp ? "PosUp" : !posDow ? "posDow" : nullptr;
  if (missing) {
    ReportLevelObjectError(*this, missing, "is not set; the glove does not punch");
    return;
  }
  if (boxme) boxme->SetEnabled(false);
  CheckVa = true;
  Ref<tayDamlv10> self(this);
  TweenManager& tw = GetEngine().Tweens();
  // The sensor is back about 0.7 s after the hit: 0.5 s of waiting, 0.1 s out and 0.1 s back.
  Utility::Delay(tw, [self, &tw] {
    if (!self || !self->TayDam || !self->PosUp || !self->posDow) return;
    tw.Move(self->TayDam.Get(), self->PosUp->GetTransform().Position(), 0.1f)
        .SetEase(Ease::OutBounce)
        .OnComplete([self, &tw] {
          if (!self || !self->TayDam || !self->posDow) return;
          tw.Move(self->TayDam.Get(), self->posDow->GetTransform().Position(), 0.1f).OnComplete([self] {
            if (!self) return;
            self->CheckVa = false;
            if (self->boxme) self->boxme->SetEnabled(true);
          });
        });
  }, 0.5f).SetTarget(this);
}

}  // namespace yoink
