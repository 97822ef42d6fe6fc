/*
 * Swims the fish up and down for ever: Move starts a tween whose completion calls Move again. The
 * y scale that Move writes, 1 or -1, is also what Update reads to tell rising from falling, so
 * other code must not change it.
 */
#include "game/level_objects/ca_lv2.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/task_util.h"
#include "game/level_objects/level_object_check.h"

#include <fmt/format.h>

namespace yoink {

void CaLv2::Describe(TypeBuilder<CaLv2>& t) {
  t.Field("y", &CaLv2::y)
      .Field("delaymove", &CaLv2::delaymove)
      .Field("delayRuntime", &CaLv2::delayRuntime)
      .Field("yStart", &CaLv2::yStart)
      .Field("contac", &CaLv2::contac)
      .Field("mocShowUp", &CaLv2::mocShowUp)
      .Field("mocShowDow", &CaLv2::mocShowDow)
      .Field("boxx", &CaLv2::boxx)
      .Method("Move", &CaLv2::Move);
}

void CaLv2::Start() {
  // Only too few colliders are reported; colliders beyond the heights are simply never switched
  // here.
  if (mocShowUp.size() > boxx.size() || mocShowDow.size() > boxx.size())
    ReportLevelObjectError(*this, "boxx",
                           fmt::format("has {} colliders for {} rising and {} falling heights; the extra heights are ignored",
                                       boxx.size(), mocShowUp.size(), mocShowDow.size()));
  yStart = GetTransform().LocalPosition().y;
  Ref<CaLv2> self(this);
  TaskUtil::Delay(this, [self] { if (self) self->Move(); }, delaymove);
}

void CaLv2::Move() {
  // The fish flips its picture with the direction it swims: upright on the way
  // up, upside down on the way down. z keeps its scale so the colliders and the
  // arm never see a flat transform.
  Ref<CaLv2> self(this);
  TweenManager& tw = GetEngine().Tweens();
  const float z = GetTransform().LocalScale().z;
  if (contac) {
    TaskUtil::Delay(this, [self, z, &tw] {
      if (!self) return;
      self->GetTransform().SetLocalScale({1, 1, z});
      tw.LocalMoveY(&self->Object(), self->y, 2.0f).OnComplete([self] { if (self) self->Move(); });
    }, delayRuntime);
  } else {
    GetTransform().SetLocalScale({1, -1, z});
    tw.LocalMoveY(&Object(), yStart, 2.0f).OnComplete([self] { if (self) self->Move(); });
  }
  // Flipped as soon as a move is set up, not when it finishes, so contac names the following move.
  // During the rest at the bottom it is already false while the scale is still -1.
  contac = !contac;
}


void CaLv2::Update() {
  const float sy = GetTransform().LocalScale().y;
  const float h = GetTransform().LocalPosition().y;
  // Exact comparison works because Move writes these literals; at any other scale no collider is
  // touched. For a rising height of 0.05, the collider is left alone at 0.04 and enabled from
  // 0.05.
  if (sy == 1.0f) {
    for (size_t i = 0; i < mocShowUp.size() && i < boxx.size(); ++i)
      if (boxx[i] && h >= mocShowUp[i]) boxx[i]->SetEnabled(true);
  } else if (sy == -1.0f) {
    for (size_t i = 0; i < mocShowDow.size() && i < boxx.size(); ++i)
      if (boxx[i] && h <= mocShowDow[i]) boxx[i]->SetEnabled(false);
  }
}

}  // namespace yoink
