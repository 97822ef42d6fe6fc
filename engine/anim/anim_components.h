#pragma once
// Registers the skeletal-animation components (SkeletonAnimation) so scene and
// level files can name them.

namespace yoink {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace yoink
