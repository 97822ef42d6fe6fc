#pragma once
// Registers the level objects (traps, targets, gadgets, the jointed rope) so level
// files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterLevelObjectComponents(ComponentRegistry& registry);

}  // namespace yoink
