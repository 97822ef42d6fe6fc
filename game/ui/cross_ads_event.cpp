/*
 * Passes show and hide requests for cross ads to the scene's Bridge, looked up again on each call;
 * without a Bridge both requests do nothing.
 */
#include "game/ui/cross_ads_event.h"

#include "engine/ui/rect_transform.h"
#include "game/ads/bridge.h"

namespace yoink {

void CrossAdsEvent::Describe(TypeBuilder<CrossAdsEvent>& t) {
  t.Field("container", &CrossAdsEvent::container)
      .Method("ShowCrossAds", &CrossAdsEvent::ShowCrossAds)
      .Method("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}

void CrossAdsEvent::ShowCrossAds() {
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->ShowCrossAds(container, 0.5f);
}

void CrossAdsEvent::HideCrossAds() {
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->HideCrossAds();
}

}  // namespace yoink
