/*
 * A single endless coroutine, launched by Start after a delay, alternates a flipping phase with a
 * hidden one. The flipping phase is timed by adding up its fixed waits, and its on/off state is
 * read from the first object instead of being stored.
 */
#include "game/level_objects/trap_show_hide.h"

#include "engine/core/engine.h"
#include "game/flow/task_util.h"
#include "game/level_objects/level_object_check.h"

namespace yoink {

namespace {
constexpr float kBlink = 0.1f;  // seconds between flips while blinking
}

void TrapShowHide::Describe(TypeBuilder<TrapShowHide>& t) {
  t.Field("delayAtStart", &TrapShowHide::delayAtStart)
      .Field("delayRuntime", &TrapShowHide::delayRuntime)
      .Field("duration", &TrapShowHide::duration)
      .Field("showHideObjs", &TrapShowHide::showHideObjs);
}

void TrapShowHide::Start() {
  if (showHideObjs.empty() || !showHideObjs.front()) {
    ReportLevelObjectError(*this, "showHideObjs", "needs at least one object, first entry set; nothing blinks");
    return;
  }
  TaskUtil::Delay(this, [this] { StartRoutine(Run()); }, delayAtStart);
}

Routine TrapShowHide::Run() {
  float counter = 0;
  for (;;) {
    // With duration = 0.35 the body runs at counter 0, 0.1, 0.2 and 0.3, giving four flips over
    // 0.4 s; a duration of 0 gives none.
    while (counter < duration) {
      bool on = showHideObjs.front() && showHideObjs.front()->ActiveInHierarchy();
      // All entries get the same value, so objects that began out of step are aligned by the first
      // flip.
      for (const Ref<GameObject>& o : showHideObjs)
        if (o) o->SetActive(!on);
      co_await WaitSeconds{kBlink};
      counter += kBlink;
    }
    // An odd number of flips starting from hidden ends with the objects shown, so they are hidden
    // explicitly before the pause.
    for (const Ref<GameObject>& o : showHideObjs)
      if (o) o->SetActive(false);
    co_await WaitSeconds{delayRuntime};
    counter = 0;
  }
}

}  // namespace yoink
