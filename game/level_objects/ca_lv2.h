#pragma once
// CaLv2: a fish that jumps out of the water and falls back for ever. It rises
// to the local height `y` upright and falls to where it started upside down,
// 2 s each way, resting `delayRuntime` seconds at the bottom; the first move, after
// `delaymove` seconds, is a fall to where it already is. Its colliders `boxx`
// switch with its height: on the way up each one comes on once the fish is at or
// above its `mocShowUp` height, on the way down it goes off at or below its
// `mocShowDow` height. The three arrays run in parallel.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace yoink {

class Collider;

class CaLv2 : public Component {
  YOINK_COMPONENT(CaLv2)
 public:
  static void Describe(TypeBuilder<CaLv2>& t);

  float y = 0.114f;          // top of the jump, local height
  float delaymove = 0;       // seconds before the first move
  float delayRuntime = 0;    // seconds at the bottom before each jump
  float yStart = 0;          // resting local height, taken at start
  bool contac = false;       // the next move is a jump (true) or a fall
  std::vector<float> mocShowUp, mocShowDow;
  std::vector<Ref<Collider>> boxx;

  void Move();

  void Start() override;
  void Update() override;
};

}  // namespace yoink
