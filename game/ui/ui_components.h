#pragma once
// Registers the screens and popups so scene files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterUiScreenComponents(ComponentRegistry& registry);

}  // namespace yoink
