#pragma once
// Otolv4: a car that drives across for ever: from where it starts to x = `posx`
// in 5 s at an even speed, then straight back to its start and off again.

#include "engine/core/component.h"

#include <glm/vec2.hpp>

namespace yoink {

class Otolv4 : public Component {
  YOINK_COMPONENT(Otolv4)
 public:
  static void Describe(TypeBuilder<Otolv4>& t);

  float posx = 0;           // where the drive ends, world x
  glm::vec2 posStart{0.0f}; // taken at start

  void Start() override;
  void Drive();
};

}  // namespace yoink
