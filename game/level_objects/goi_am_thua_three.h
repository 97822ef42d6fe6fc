#pragma once
// GoiAmThuaThree: put on an object that a losing presentation shows; when it
// appears, the level's second-kind fail sound becomes its third (`amthanh`).

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class LevelSound;

class GoiAmThuaThree : public Component {
  YOINK_COMPONENT(GoiAmThuaThree)
 public:
  static void Describe(TypeBuilder<GoiAmThuaThree>& t);
  Ref<LevelSound> amthanh;
  void OnEnable() override;
};

}  // namespace yoink
