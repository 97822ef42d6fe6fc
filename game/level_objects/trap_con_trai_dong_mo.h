#pragma once
// TrapConTraiDongMo: two sets of objects that take turns. Every `loopTime`
// seconds (the first time `delay` seconds after the level starts) it flips
// `open`: `showObjs` show while open, `hideObjs` show while shut, and the
// colliders of `showHideCollider` are solid while shut. Once the level has been
// won or lost it stops at its next turn and leaves everything as it is.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace yoink {

class Collider;

class TrapConTraiDongMo : public Component {
  YOINK_COMPONENT(TrapConTraiDongMo)
 public:
  std::vector<Ref<GameObject>> showObjs;
  std::vector<Ref<GameObject>> hideObjs;
  std::vector<Ref<Collider>> showHideCollider;
  float delay = 0;
  float loopTime = 1;
  bool open = true;

  static void Describe(TypeBuilder<TrapConTraiDongMo>& t);

  void Start() override;
  // One turn; schedules the next unless the level is over.
  void Step();
};

}  // namespace yoink
