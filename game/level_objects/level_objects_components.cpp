/*
 * Hands the level object component types to the registry in one function, one Register call per
 * type. The includes bring in the full class definitions those calls name, so a new level object
 * needs both its header and its own call here. The function keeps no state of its own and changes
 * nothing but the registry it is given.
 */
#include "game/level_objects/level_objects_components.h"

#include "engine/core/component_registry.h"
#include "game/level_objects/bay_chuot_lv200.h"
#include "game/level_objects/boom_lv9.h"
#include "game/level_objects/ca_lv2.h"
#include "game/level_objects/cho162.h"
#include "game/level_objects/cuasobang67.h"
#include "game/level_objects/goi_am_thua_three.h"
#include "game/level_objects/lamp_on_off.h"
#include "game/level_objects/lazelv13.h"
#include "game/level_objects/motion_gadgets.h"
#include "game/level_objects/move_trap.h"
#include "game/level_objects/otolv4.h"
#include "game/level_objects/rope_dj.h"
#include "game/level_objects/set_animation_lv68.h"
#include "game/level_objects/smoke_lv18.h"
#include "game/level_objects/sung_tuyet_lv17.h"
#include "game/level_objects/target_effect.h"
#include "game/level_objects/tay_dam_lv10.h"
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
  // TargetEffect and SungTuyetlv17 derive from TrapGame and take its described fields through Base
  // in their own Describe, so the calls here name just the derived types.
  registry.Register<TargetEffect>();
  // The gadgets made for particular levels.
  registry.Register<BayChuotLV200>();
  registry.Register<BoomLv9>();
  registry.Register<CaLv2>();
  registry.Register<Cho162>();
  registry.Register<Cuasobang67>();
  registry.Register<GoiAmThuaThree>();
  registry.Register<LampOnOff>();
  registry.Register<Lazelv13>();
  registry.Register<Otolv4>();
  registry.Register<SetAnimationLv68>();
  registry.Register<SmokeLv18>();
  registry.Register<SungTuyetlv17>();
  registry.Register<tayDamlv10>();
  // Rotate and the three types after it share motion_gadgets.h, so that single include serves all
  // four calls.
  registry.Register<Rotate>();
  registry.Register<RotateMovement>();
  registry.Register<RotateYoyo>();
  registry.Register<ScaleMovement>();
}

}  // namespace yoink
