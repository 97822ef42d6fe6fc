#pragma once
// Registers the bonus-level components (wrap-dots, snap-dots and their dots) so
// level files may name them.

namespace yoink {

class ComponentRegistry;

void RegisterBonusLevelComponents(ComponentRegistry& registry);

}  // namespace yoink
