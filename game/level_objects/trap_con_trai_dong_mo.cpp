/*
 * One flag drives two groups of objects and a set of colliders in opposition. Start schedules the
 * first Step, and each Step applies its state and then schedules its successor, so a single chain
 * of delays carries the whole cycle.
 */
#include "game/level_objects/trap_con_trai_dong_mo.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/flow/task_util.h"

namespace yoink {

void TrapConTraiDongMo::Describe(TypeBuilder<TrapConTraiDongMo>& t) {
  t.Field("showObjs", &TrapConTraiDongMo::showObjs)
      .Field("hideObjs", &TrapConTraiDongMo::hideObjs)
      .Field("showHideCollider", &TrapConTraiDongMo::showHideCollider)
      .Field("delay", &TrapConTraiDongMo::delay)
      .Field("loopTime", &TrapConTraiDongMo::loopTime)
      .Field("open", &TrapConTraiDongMo::open)
      .Method("Step", &TrapConTraiDongMo::Step);
}

void TrapConTraiDongMo::Start() {
  TaskUtil::Delay(this, [this] { Step(); }, delay);
}

void TrapConTraiDongMo::Step() {
  // The level has been won or lost: freeze in the last state.
  GameController* gc = GameController::instance;
  // Returning here schedules nothing, which ends the chain. With no controller or no current level
  // the cycle goes on.
  if (gc && gc->currentLevel && gc->currentLevel->BlockLv) return;
  // With `open` true at the start, the first turn shuts: showObjs hide, hideObjs appear and the
  // colliders are enabled.
  open = !open;
  for (const Ref<GameObject>& o : showObjs)
    if (o) o->SetActive(open);
  for (const Ref<GameObject>& o : hideObjs)
    if (o) o->SetActive(!open);
  for (const Ref<Collider>& c : showHideCollider)
    if (c) c->SetEnabled(!open);
  TaskUtil::Delay(this, [this] { Step(); }, loopTime);
}

}  // namespace yoink
