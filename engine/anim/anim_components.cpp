/*
 * Fills the caller's registry with one component type and keeps no state.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component_registry.h"

namespace yoink {

void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<SkeletonAnimation>(); }

}  // namespace yoink
