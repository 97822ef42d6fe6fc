#pragma once
// CrossAdsEvent: where the cross-promotion widget is placed on a screen; scene
// controls call ShowCrossAds / HideCrossAds.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class RectTransform;

class CrossAdsEvent : public Component {
  YOINK_COMPONENT(CrossAdsEvent)
 public:
  static void Describe(TypeBuilder<CrossAdsEvent>& t);
  Ref<RectTransform> container;
  void ShowCrossAds();
  void HideCrossAds();
};

}  // namespace yoink
