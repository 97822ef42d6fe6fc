#pragma once
// SmokeLv18: a smoke cloud that comes and goes for ever, switching colliders
// with it. It first shows `timeOffStart` seconds after the level starts, then
// flips every 0.2 + `duration` seconds, fading over 1 s. 0.2 s after each flip
// the colliders (`boxNvp` and `listBoxNvp`) are off while the smoke shows and on
// while it is gone (the smoke hides a guard's sight line, say); `DaoChieu`
// reverses that (the smoke itself is the danger). On the balanced levels a cloud
// that starts visible counts as showing.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace yoink {

class SpriteRenderer;
class Collider;

class SmokeLv18 : public Component {
  YOINK_COMPONENT(SmokeLv18)
 public:
  static void Describe(TypeBuilder<SmokeLv18>& t);

  Ref<SpriteRenderer> DenBao;  // the smoke
  Ref<Collider> boxNvp;
  std::vector<Ref<Collider>> listBoxNvp;
  bool contac = false;         // the smoke shows
  float duration = 3;
  float timeOffStart = 4;
  bool DaoChieu = false;

  void Start() override;

 private:
  Routine Cycle();
  void SetColliders(bool on);
};

}  // namespace yoink
