#pragma once
// The rate prompt's components: the controller, the popup and the store's
// review dialog.

namespace yoink {

class ComponentRegistry;

void RegisterRatingComponents(ComponentRegistry& registry);

}  // namespace yoink
