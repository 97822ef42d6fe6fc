#pragma once
// Lazelv13: a laser alarm. When the hand touches it (trigger or solid), its
// warning light `DenBao` shows the alarm picture `spr`. The beam's own trap
// collider ends the level; this only raises the alarm.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace yoink {

class SpriteRenderer;

class Lazelv13 : public Component {
  YOINK_COMPONENT(Lazelv13)
 public:
  static void Describe(TypeBuilder<Lazelv13>& t);

  Ref<SpriteRenderer> DenBao;
  Sprite spr;

  void OnTriggerEnter(const Contact& c) override;
  void OnCollisionEnter(const Contact& c) override;

 private:
  void Alarm(const Contact& c);
};

}  // namespace yoink
