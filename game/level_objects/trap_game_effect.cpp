/*
 * `trap` picks one behaviour, which is split over two places: Start launches the kinds that run by
 * themselves, and HitMe serves those that answer a hit. BAODONG needs both, since Start finds the
 * child that HitMe later shows. The repeating kinds are coroutines that change something and then
 * wait `speed` seconds, while TRAPMOVE chains tweens and delays behind the Block flag.
 */
#include "game/level_objects/trap_game_effect.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/task_util.h"
#include "game/flow/utility.h"
#include "game/level_objects/level_object_check.h"

#include <algorithm>

namespace yoink {

void TrapGameEffect::Describe(TypeBuilder<TrapGameEffect>& t) {
  t.Base<TrapGame>()
      .Field("trap", &TrapGameEffect::trap)
      .Field("spr1", &TrapGameEffect::spr1)
      .Field("spr2", &TrapGameEffect::spr2)
      .Field("Sprme", &TrapGameEffect::Sprme)
      .Field("pos1", &TrapGameEffect::pos1)
      .Field("pos2", &TrapGameEffect::pos2)
      .Field("objMove", &TrapGameEffect::objMove)
      .Field("delayShowObj", &TrapGameEffect::delayShowObj)
      .Field("delayOffObj", &TrapGameEffect::delayOffObj)
      .Field("speed", &TrapGameEffect::speed)
      .Field("BoxBaoDong", &TrapGameEffect::BoxBaoDong)
      .Field("Chay", &TrapGameEffect::Chay)
      .Field("nameAnim", &TrapGameEffect::nameAnim)
      .Field("objectShow", &TrapGameEffect::objectShow)
      .Field("objectOff", &TrapGameEffect::objectOff)
      .Field("Block", &TrapGameEffect::Block)
      .Field("ScaleToTrap", &TrapGameEffect::ScaleToTrap)
      .Method("HitMe", &TrapGameEffect::HitMe);
}

void TrapGameEffect::Missing(const char* field) {
  // One report covers the whole field: if entries 1 and 3 of objMove are both unset, only the
  // first is logged.
  if (std::find(warned_.begin(), warned_.end(), field) != warned_.end()) return;
  warned_.emplace_back(field);
  ReportLevelObjectError(*this, field, "is not set; the trap skips that part");
}

void TrapGameEffect::Start() {
  Transform& me = GetTransform();
  switch (trap) {
    case TRAP_ALL::SWITCHSPRITE:
      StartRoutine(SwitchSpriteLoop());
      break;
    case TRAP_ALL::BAODONG:
      // The first child replaces whatever the field was given; without children the given value
      // stays.
      if (me.ChildCount() > 0) BoxBaoDong = &me.GetChild(0)->Owner();
      break;
    case TRAP_ALL::SETANI:
      if (nameAnim.size() < Chay.size())
        ReportLevelObjectError(*this, "nameAnim",
                               fmt::format("has {} names for {} figures in Chay; the rest keep their animation",
                                           nameAnim.size(), Chay.size()));
      // Bounded by both lists: 3 figures with 2 names set figures 0 and 1 and leave figure 2
      // alone.
      for (size_t i = 0; i < Chay.size() && i < nameAnim.size(); ++i) {
        if (!Chay[i]) {
          Missing("Chay");
          continue;
        }
        Chay[i]->SetAnimation(0, nameAnim[i], false);
        Chay[i]->SetLoop(false);
      }
      break;
    case TRAP_ALL::ACTIVECONTAC:
      if (me.ChildCount() == 0) break;  // nothing to blink
      BoxBaoDong = &me.GetChild(0)->Owner();
      StartRoutine(ToggleLoop());
      break;
    case TRAP_ALL::TRAPSCALE:
      StartRoutine(ScaleLoop());
      break;
    case TRAP_ALL::TRAPMOVE:
    case TRAP_ALL::ACTIVE:
      break;
  }
}

Routine TrapGameEffect::SwitchSpriteLoop() {
  for (;;) {
    // Tested on each pass because the renderer can disappear during the wait. Leaving here ends
    // the routine, so a renderer assigned later is not picked up.
    if (!Sprme) {
      Missing("Sprme");
      co_return;
    }
    // A renderer showing neither picture takes spr1 first.
    Sprme->SetSprite(Sprme->GetSprite() == spr1 ? spr2 : spr1);
    co_await WaitSeconds{speed};
  }
}

Routine TrapGameEffect::ToggleLoop() {
  for (;;) {
    // The next state comes from the object itself, not from a counter, so if something else shows
    // it between turns, the next turn hides it.
    if (BoxBaoDong) BoxBaoDong->SetActive(!BoxBaoDong->ActiveSelf());
    co_await WaitSeconds{speed};
  }
}

// The tween always takes 1 s and only the wait follows `speed`. With speed = 2, a trap at full
// scale shrinks to 0 in 1 s, rests for 1 s, then grows to ScaleToTrap and rests again.
Routine TrapGameEffect::ScaleLoop() {
  TweenManager& tweens = GetEngine().Tweens();
  for (;;) {
    // The next tween may start before the last one ended (speed below 1 s); the
    // trap is then part grown, not at exactly 0, so it shrinks again.
    float to = GetTransform().LocalScale().x == 0.0f ? ScaleToTrap : 0.0f;
    tweens.Scale(&Object(), to, 1.0f);
    co_await WaitSeconds{speed};
  }
}

void TrapGameEffect::MoveAll(const std::vector<Ref<GameObject>>& stops) {
  TweenManager& tweens = GetEngine().Tweens();
  // The list is recognised by its address, so callers must pass the member itself; a copy of pos1
  // would be reported as pos2.
  const char* field = &stops == &pos1 ? "pos1" : "pos2";
  for (size_t i = 0; i < objMove.size(); ++i) {
    if (!objMove[i]) {
      Missing("objMove");
      continue;
    }
    // Objects and stops are paired by index: with 3 objects and 2 stops, the third object stays
    // where it is.
    if (i >= stops.size() || !stops[i]) {
      Missing(field);
      continue;
    }
    tweens.Move(objMove[i], stops[i]->GetTransform().Position(), speed);
  }
}

void TrapGameEffect::HitMe() {
  switch (trap) {
    case TRAP_ALL::TRAPMOVE: {
      if (Block) return;  // still out and back from the last press
      Block = true;
      MoveAll(pos1);
      TweenManager& tweens = GetEngine().Tweens();
      Ref<TrapGameEffect> self(this);
      // The extra 0.1 s lets the outward tweens finish before the return begins, so two tweens do
      // not pull at one object. With speed = 1 the return starts at 1.1 s and Block clears at
      // about 2.1 s.
      Utility::Delay(
          tweens,
          [self, &tweens] {
            if (!self) return;
            self->MoveAll(self->pos2);
            Utility::Delay(tweens, [self] { if (self) self->Block = false; }, self->speed);
          },
          speed + 0.1f);
      break;
    }
    case TRAP_ALL::BAODONG:
      // Nothing in this class restores the earlier picture or hides the child again, so the alarm
      // stays on and further hits set the same state.
      if (Sprme)
        Sprme->SetSprite(spr1);
      else
        Missing("Sprme");
      if (BoxBaoDong) BoxBaoDong->SetActive(true);
      break;
    case TRAP_ALL::ACTIVE: {
      // Hosted by the game controller so the change still happens when the trap
      // itself is hidden or gone by then; when no controller can host it, on the
      // tween clock, which belongs to no object either.
      auto later = [this](const std::function<void()>& action, float delay) {
        if (GameController::instance && TaskUtil::Delay(GameController::instance, action, delay)) return;
        Utility::Delay(GetEngine().Tweens(), action, delay);
      };
      // The lists are captured by value, so the delayed action reads nothing from this trap. The
      // two timers are independent: an object in both lists, with delays of 1 and 2 s, appears
      // after 1 s and vanishes after 2 s.
      later([show = objectShow] {
        for (const Ref<GameObject>& o : show)
          if (o) o->SetActive(true);
      }, delayShowObj);
      later([off = objectOff] {
        for (const Ref<GameObject>& o : off)
          if (o) o->SetActive(false);
      }, delayOffObj);
      break;
    }
    case TRAP_ALL::SWITCHSPRITE:
    case TRAP_ALL::SETANI:
    case TRAP_ALL::ACTIVECONTAC:
    case TRAP_ALL::TRAPSCALE:
      break;
  }
}

void TrapGameEffect::OnTriggerEnter(const Contact& contact) {
  // One touch can reach HitMe both from here and from the hand's own call; for TRAPMOVE, Block
  // drops the second.
  if (contact.other && contact.other->Name() == "Hand") HitMe();
}

}  // namespace yoink
