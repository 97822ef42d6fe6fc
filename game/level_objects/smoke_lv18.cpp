/*
 * Runs one endless coroutine that flips contac, restarts the fade and then sets the colliders to
 * match. With the default times the flips come at 4, 7.2 and 10.4 s, and the colliders follow at
 * 4.2, 7.4 and 10.6 s.
 */
#include "game/level_objects/smoke_lv18.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/game_config.h"
#include "game/level_objects/level_object_check.h"

namespace yoink {

void SmokeLv18::Describe(TypeBuilder<SmokeLv18>& t) {
  t.Field("DenBao", &SmokeLv18::DenBao)
      .Field("boxNvp", &SmokeLv18::boxNvp)
      .Field("listBoxNvp", &SmokeLv18::listBoxNvp)
      .Field("contac", &SmokeLv18::contac)
      .Field("duration", &SmokeLv18::duration)
      .Field("timeOffStart", &SmokeLv18::timeOffStart)
      .Field("DaoChieu", &SmokeLv18::DaoChieu);
}

void SmokeLv18::Start() {
  // Starting as showing makes the first flip hide the cloud instead of fading it in again.
  if (GameConfig::inst && GameConfig::inst->useBalancedLevels && DenBao && DenBao->GetColor().a > 0.0f) contac = true;
  if (!DenBao) ReportLevelObjectError(*this, "DenBao", "is not set; the smoke switches only its colliders");
  StartRoutine(Cycle());
}

void SmokeLv18::SetColliders(bool on) {
  if (boxNvp) boxNvp->SetEnabled(on);
  for (const Ref<Collider>& c : listBoxNvp)
    if (c) c->SetEnabled(on);
}

Routine SmokeLv18::Cycle() {
  co_await WaitSeconds{timeOffStart};
  for (;;) {
    contac = !contac;
    const bool smoke = contac;
    if (DenBao) {
      // Alpha jumps to the opposite end first, so the fade covers the full range; the colour
      // becomes white whatever the level file gave.
      DenBao->SetColor({1, 1, 1, smoke ? 0.0f : 1.0f});
      GetEngine().Tweens().Color(DenBao.Get(), {1, 1, 1, smoke ? 1.0f : 0.0f}, 1.0f);
    }
    co_await WaitSeconds{0.2f};
    SetColliders(smoke == DaoChieu);  // off when exactly one of the two holds
    co_await WaitSeconds{duration};
  }
}

}  // namespace yoink
