#pragma once
// TaskUtil: run an action after a wait of scaled game time, on a routine hosted by
// a component, so the action dies with its host.
//
//   TaskUtil::Delay(this, [this] { ShowPopup(); }, 0.5f);
//
// The wait follows the engine's time scale (0 pauses it). The action never runs
// inside the call, even for a time of 0 s: at the earliest on the next frame's routine
// step. It never runs if the host's object is deactivated or destroyed first (Destroy
// called on the object, one of its parents or the component counts from the moment
// of the call, not only from the end-of-frame flush). Stopping the returned routine
// (host->StopRoutine(handle)) cancels it. A negative or NaN time waits as 0 s.

#include "engine/core/routine.h"

#include <functional>

namespace yoink {

class Component;

class TaskUtil {
 public:
  TaskUtil() = delete;

  // Starts IEDelay on `mon`. `action` may be empty (the routine then only waits).
  // A null `mon`, or one that cannot host routines now (inactive in the hierarchy or
  // being destroyed), starts nothing: the action never runs and the handle is empty.
  static RoutineHandle Delay(Component* mon, std::function<void()> action, float time);

  // The routine itself: waits `time` scaled seconds, then calls `action` if it is set.
  // Host it with Component::StartRoutine.
  static Routine IEDelay(float time, std::function<void()> action);
};

}  // namespace yoink
