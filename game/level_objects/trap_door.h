#pragma once
// TrapDoor: a door that opens and shuts by itself. It slides (linearly, over
// `timeMove` seconds) to `pos1` to open and to `pos2` to shut, pausing
// `timeDelayUp` seconds open and `timeDelayDown` seconds shut. Its collider is
// solid from the moment it starts shutting until it is fully open again, and
// `switchObj` (a warning light, say) shows while it is shut or shutting. The
// first move, when the level starts, opens it.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class Collider;

class TrapDoor : public Component {
  YOINK_COMPONENT(TrapDoor)
 public:
  Ref<GameObject> pos1;      // open position
  Ref<GameObject> pos2;      // shut position
  Ref<GameObject> trapMove;  // the door
  Ref<Collider> doorCollider;
  Ref<GameObject> switchObj;
  float timeMove = 1;
  float timeDelayUp = 1;
  float timeDelayDown = 1;
  bool up = false;  // the door's current direction: true while opening or open

  static void Describe(TypeBuilder<TrapDoor>& t);

  void Start() override { Move(); }
  // One half of the cycle: turns the door's direction and sends it on its way.
  void Move();
};

}  // namespace yoink
