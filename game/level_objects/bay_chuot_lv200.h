#pragma once
// BayChuotLV200: tidies a scene when the level starts: of the pictures in
// `BayChuotOff`, those showing `sprSoSanh` are switched off (a designer lays out
// one set of traps and marks the ones this level does without).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <vector>

namespace yoink {

class SpriteRenderer;

class BayChuotLV200 : public Component {
  YOINK_COMPONENT(BayChuotLV200)
 public:
  static void Describe(TypeBuilder<BayChuotLV200>& t);

  std::vector<Ref<SpriteRenderer>> BayChuotOff;
  Sprite sprSoSanh;

  void Start() override;
};

}  // namespace yoink
