/*
 * Makes one Register call for each component class. A new component needs its own call here, and
 * the include of its header above, before a level file can name it.
 */
#include "game/hand/hand_components.h"

#include "engine/core/component_registry.h"
#include "game/hand/anchor_point.h"
#include "game/hand/drag_hand.h"
#include "game/hand/hand_hint.h"
#include "game/hand/hint_recorder.h"
#include "game/hand/manager_light.h"
#include "game/hand/tutorial.h"

namespace yoink {

void RegisterHandComponents(ComponentRegistry& registry) {
  registry.Register<DragHand>();
  registry.Register<handHint>();
  registry.Register<HintRecorder>();
  registry.Register<Tutorial>();
  registry.Register<ManagerLight>();
  registry.Register<InsOutline>();
  registry.Register<AnchorPoint>();
}

}  // namespace yoink
