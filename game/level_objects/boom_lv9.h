#pragma once
// BoomLv9: a bomb that goes off when the hand touches it (or the hand calls
// HitMe on it as a trap) and sets off every bomb of `bomTrum` with it, so a chain
// of bombs listing each other blows up at once, each bomb once. Going off shows
// `BoxPhu` (the second child: the blast, usually a trap), switches the bomb's own
// collider off, fades its picture away and pops `Effect` (the first child).

#include "engine/core/ref.h"
#include "game/level_objects/trap_game.h"

#include <vector>

namespace yoink {

class SpriteRenderer;
class Collider;

class BoomLv9 : public TrapGame {
  YOINK_COMPONENT(BoomLv9)
 public:
  static void Describe(TypeBuilder<BoomLv9>& t);

  Ref<SpriteRenderer> sprme;        // taken at start: the bomb's own picture
  Ref<GameObject> Effect;           // taken at start: first child
  Ref<GameObject> BoxPhu;           // taken at start: second child
  Ref<Collider> boxme;          // taken at start: the bomb's own collider
  std::vector<Ref<BoomLv9>> bomTrum;  // set off together with this one
  bool Khoa = false;                // already gone off

  // Goes off, once; the rest of the chain follows.
  void No();
  void HitMe() override { No(); }

  void Start() override;
  void OnTriggerEnter(const Contact& c) override;
  void OnCollisionEnter(const Contact& c) override;
};

}  // namespace yoink
