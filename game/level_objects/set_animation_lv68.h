#pragma once
// SetAnimationLv68: when its object appears (a losing or winning presentation
// shows it), each figure of `Chay` plays its animation of `nameAnim` once.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace yoink {

class SkeletonAnimation;

class SetAnimationLv68 : public Component {
  YOINK_COMPONENT(SetAnimationLv68)
 public:
  static void Describe(TypeBuilder<SetAnimationLv68>& t);

  std::vector<Ref<SkeletonAnimation>> Chay;
  std::vector<std::string> nameAnim;  // parallel to Chay

  void OnEnable() override;
};

}  // namespace yoink
