/*
 * Loops by chaining: Drive puts the car back at posStart, keeping its z, and starts a linear tween
 * whose completion calls Drive again.
 */
#include "game/level_objects/otolv4.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"

namespace yoink {

void Otolv4::Describe(TypeBuilder<Otolv4>& t) {
  t.Field("posx", &Otolv4::posx).Field("posStart", &Otolv4::posStart).Method("Drive", &Otolv4::Drive);
}

void Otolv4::Start() {
  posStart = glm::vec2(GetTransform().Position());
  Drive();
}

void Otolv4::Drive() {
  const glm::vec3 p = GetTransform().Position();
  GetTransform().SetPosition({posStart.x, posStart.y, p.z});
  // The callback tests this Ref, so Drive is not called on a component that has gone.
  Ref<Otolv4> self(this);
  GetEngine()
      .Tweens()
      .Move(&Object(), {posx, posStart.y, p.z}, 5.0f)
      .SetEase(Ease::Linear)
      .OnComplete([self] { if (self) self->Drive(); });
}

}  // namespace yoink
