#pragma once
// Registers the game-flow components (controller, level root, screen scaling) so scene files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterFlowComponents(ComponentRegistry& registry);

}  // namespace yoink
