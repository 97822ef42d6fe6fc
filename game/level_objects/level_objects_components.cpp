#include "game/level_objects/level_objects_components.h"

#include "engine/core/component_registry.h"
#include "game/level_objects/move_trap.h"
#include "game/level_objects/rope_dj.h"
#include "game/level_objects/target_effect.h"
#include "game/level_objects/trap_con_trai_dong_mo.h"
#include "game/level_objects/trap_door.h"
#include "game/level_objects/trap_game_effect.h"
#include "game/level_objects/trap_show_hide.h"

namespace yoink {

void RegisterLevelObjectComponents(ComponentRegistry& registry) {
  registry.Register<RopeDJ>();
  registry.Register<TrapGameEffect>();
  registry.Register<TrapShowHide>();
  registry.Register<TrapDoor>();
  registry.Register<MoveTrap>();
  registry.Register<TrapConTraiDongMo>();
  registry.Register<TargetEffect>();
}

}  // namespace yoink
