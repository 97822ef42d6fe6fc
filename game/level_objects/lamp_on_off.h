#pragma once
// LampOnOff: a lamp that goes dark and lights up again for ever, with a collider
// (`boxNvp`, usually the lit zone, a trap) that follows its light. The first
// switch comes `timeDelay` seconds after the level starts (1 s on the balanced
// levels); each switch fades the lights over 1 s, moves the collider 0.2 s
// later, and holds for 3 s, so each phase lasts 3.2 s. It starts lit, so the
// first switch puts it out.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace yoink {

class SpriteRenderer;
class Collider;

class LampOnOff : public Component {
  YOINK_COMPONENT(LampOnOff)
 public:
  static void Describe(TypeBuilder<LampOnOff>& t);

  std::vector<Ref<SpriteRenderer>> DenBao;  // the lights
  Ref<Collider> boxNvp;
  float timeDelay = 3;
  bool contac = true;  // lit

  void Start() override;

 private:
  Routine Cycle();
};

}  // namespace yoink
