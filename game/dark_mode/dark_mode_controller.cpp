#include "game/dark_mode/dark_mode_controller.h"

#include "engine/core/game_object.h"

namespace yoink {

void DarkModeController::Describe(TypeBuilder<DarkModeController>& t) {
  t.Method("DeactivateDarkModeOnLevel", &DarkModeController::DeactivateDarkModeOnLevel);
}

void DarkModeController::DeactivateDarkModeOnLevel() { Object().SetActive(false); }

}  // namespace yoink
