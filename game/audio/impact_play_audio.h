#pragma once
// ImpactPlayAudio: an effect object that makes a sound each time it appears. On
// every enable it plays soundPlay through the sound manager when id is not 0, and
// the manager's default impact sound (touchTrap) when id is 0. The manager's effects
// switch applies; with no manager nothing plays.

#include "engine/core/component.h"

#include <string>

namespace yoink {

class ImpactPlayAudio : public Component {
  YOINK_COMPONENT(ImpactPlayAudio)
 public:
  static void Describe(TypeBuilder<ImpactPlayAudio>& t);

  std::string soundPlay;
  int id = 0;

  void OnEnable() override;
};

}  // namespace yoink
