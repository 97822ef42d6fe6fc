#include "game/flow/task_util.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <cmath>
#include <utility>

namespace yoink {

namespace {

// The host may start routines: active in the hierarchy and not on its way out. A
// pending Destroy of the object or of a parent counts too: a routine started then
// would otherwise live until the end-of-frame flush and could still fire.
bool CanHost(const Component& c) {
  if (c.IsDestroyPending() || !c.Object().ActiveInHierarchy()) return false;
  for (const GameObject* o = &c.Object(); o; o = o->Parent())
    if (o->IsDestroyPending()) return false;
  return true;
}

}  // namespace

Routine TaskUtil::IEDelay(float time, std::function<void()> action) {
  co_await WaitSeconds{std::isnan(time) ? 0.0f : time};
  if (action) action();
}

RoutineHandle TaskUtil::Delay(Component* mon, std::function<void()> action, float time) {
  if (!mon || !CanHost(*mon)) return {};
  // Deactivating or destroying `mon`'s object stops its routines, and with them the action.
  return mon->StartRoutine(IEDelay(time, std::move(action)));
}

}  // namespace yoink
