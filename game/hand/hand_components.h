#pragma once
// Registers the hand, its arm, the hint path and the anchor so level files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterHandComponents(ComponentRegistry& registry);

}  // namespace yoink
