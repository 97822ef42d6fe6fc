#pragma once
// MoveTrap: a shuttle between two points (a sliding blade, a saw on a rail),
// optionally spinning. It moves `trapMove` toward the end it is headed for at
// `speed` units a second, pauses `timeDelay` seconds at each end (and before it
// first sets off), and heads back. While spinning is on it turns about the view
// axis all the time, even while paused, in the direction of travel. At each end
// it can mirror `objectScale` and it hides `traffiLight` while paused.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class MoveTrap : public Component {
  YOINK_COMPONENT(MoveTrap)
 public:
  Ref<GameObject> pos1, pos2;  // the two ends
  Ref<GameObject> target;      // the end now headed for (set at run time)
  float speed = 1;             // world units a second; also scales the spin
  float timeDelay = 0;         // start delay and the pause at each end
  Ref<GameObject> trapMove;    // the moved object; the first child when not set
  Ref<GameObject> trapRotate;  // the spun object; trapMove when not set
  bool contacRotate = false;
  bool contacMove = true;      // false in the level file: never moves
  bool contacScale = false;
  Ref<GameObject> objectScale;
  int dir = 1;                 // +1 while heading for pos2, -1 for pos1
  Ref<GameObject> traffiLight; // shown while moving

  static void Describe(TypeBuilder<MoveTrap>& t);

  void Start() override;
  void Update() override;
  // At an end: turn round and pause.
  void Reverse();
};

}  // namespace yoink
