/*
 * Blinks a set of lamps for ever from one coroutine, flipping contac on each pass and making the
 * lights and the collider follow it.
 */
#include "game/level_objects/lamp_on_off.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/game_config.h"

namespace yoink {

void LampOnOff::Describe(TypeBuilder<LampOnOff>& t) {
  t.Field("DenBao", &LampOnOff::DenBao)
      .Field("boxNvp", &LampOnOff::boxNvp)
      .Field("timeDelay", &LampOnOff::timeDelay)
      .Field("contac", &LampOnOff::contac);
}

void LampOnOff::Start() { StartRoutine(Cycle()); }

Routine LampOnOff::Cycle() {
  const bool balanced = GameConfig::inst && GameConfig::inst->useBalancedLevels;
  // Balanced levels replace only this first wait; the rhythm afterwards is the same.
  co_await WaitSeconds{balanced ? 1.0f : timeDelay};
  Ref<LampOnOff> self(this);
  for (;;) {
    contac = !contac;
    const bool on = contac;
    GetEngine().Tweens().Value(on ? 0.0f : 1.0f, on ? 1.0f : 0.0f, 1.0f, [self](float a) {
      if (!self) return;
      for (const Ref<SpriteRenderer>& light : self->DenBao)
        if (light) light->SetColor({1, 1, 1, a});
    }).SetTarget(this);
    co_await WaitSeconds{0.2f};
    if (boxNvp) boxNvp->SetEnabled(on);
    // Each state lasts 0.2 + 3.0 = 3.2 s, so the 1 s fade has time to finish before the next
    // begins.
    co_await WaitSeconds{3.0f};
  }
}

}  // namespace yoink
