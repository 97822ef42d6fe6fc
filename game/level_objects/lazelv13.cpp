/*
 * Both contact callbacks go through Alarm, which filters by the object name "Hand" and sets the
 * sprite again on a new touch, never restoring the old picture.
 */
#include "game/level_objects/lazelv13.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace yoink {

void Lazelv13::Describe(TypeBuilder<Lazelv13>& t) { t.Field("DenBao", &Lazelv13::DenBao).Field("spr", &Lazelv13::spr); }

void Lazelv13::Alarm(const Contact& c) {
  if (c.other && c.other->Name() == "Hand" && DenBao) DenBao->SetSprite(spr);
}

void Lazelv13::OnTriggerEnter(const Contact& c) { Alarm(c); }
void Lazelv13::OnCollisionEnter(const Contact& c) { Alarm(c); }

}  // namespace yoink
