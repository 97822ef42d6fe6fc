#pragma once
// RectMask2D: clips what is drawn and hit below its object to its rectangle
// (a scroll view's viewport asks for the same by itself).

#include "engine/core/component.h"

namespace yoink {

class RectMask2D : public Component {
  YOINK_COMPONENT(RectMask2D)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace yoink
