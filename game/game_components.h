#pragma once
// Registers every component type of the game with the engine, so that scene and
// level files can name them.

namespace yoink {
class ComponentRegistry;
void RegisterGameComponents(ComponentRegistry& registry);
}  // namespace yoink
