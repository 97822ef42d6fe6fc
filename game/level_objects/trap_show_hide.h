#pragma once
// TrapShowHide: objects that blink and then stay away. `delayAtStart` seconds
// after the level starts, the objects flip on and off every 0.1 s for
// `duration` seconds (all following the first object's phase), then stay
// hidden for `delayRuntime` seconds, and blink again, for as long as the level
// lives.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace yoink {

class TrapShowHide : public Component {
  YOINK_COMPONENT(TrapShowHide)
 public:
  float delayAtStart = 0;
  float delayRuntime = 1;
  float duration = 1;
  std::vector<Ref<GameObject>> showHideObjs;  // the first one decides the blink phase

  static void Describe(TypeBuilder<TrapShowHide>& t);

  void Start() override;

 private:
  Routine Run();
};

}  // namespace yoink
