#pragma once
// Registers the dark-mode components so level files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterDarkModeComponents(ComponentRegistry& registry);

}  // namespace yoink
