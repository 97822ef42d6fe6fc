#pragma once
// DarkModeController: the black cover and halos over a dark level.

#include "engine/core/component.h"

namespace yoink {

class DarkModeController : public Component {
  YOINK_COMPONENT(DarkModeController)
 public:
  static void Describe(TypeBuilder<DarkModeController>& t);

  // Takes the cover off the current level (the HUD closed).
  void DeactivateDarkModeOnLevel();
};

}  // namespace yoink
