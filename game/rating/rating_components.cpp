/*
 * Hands the rate controller, the rate popup and the store review dialog to the component registry,
 * one call each.
 */
#include "game/rating/rating_components.h"

#include "engine/core/component_registry.h"
#include "game/rating/rate_controller.h"
#include "game/rating/rate_popup.h"
#include "game/rating/store_review.h"

namespace yoink {

void RegisterRatingComponents(ComponentRegistry& registry) {
  registry.Register<RateController>();
  registry.Register<RatePopup>();
  registry.Register<StoreReviewDialog>();
}

}  // namespace yoink
