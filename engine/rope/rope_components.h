#pragma once
// Registers the rope's component types so scene and level files can name them.

namespace yoink {

class ComponentRegistry;

// Adds Rope and RopePiece.
void RegisterRopeComponents(ComponentRegistry& registry);

}  // namespace yoink
