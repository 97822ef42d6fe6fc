/*
 * One call puts five component types into the registry, among them WrapDotDetection, which the
 * wrap-dots level also adds to the rope itself at run time.
 */
#include "game/bonus_levels/bonus_levels_components.h"

#include "engine/core/component_registry.h"
#include "game/bonus_levels/dot_number.h"
#include "game/bonus_levels/snap_dots_level.h"
#include "game/bonus_levels/wrap_dots_level.h"

namespace yoink {

void RegisterBonusLevelComponents(ComponentRegistry& registry) {
  registry.Register<DotNumber>();
  registry.Register<WrapDotsLevel>();
  registry.Register<WrapDotDetection>();
  registry.Register<SnapDotsLevel>();
  registry.Register<Dot>();
}

}  // namespace yoink
