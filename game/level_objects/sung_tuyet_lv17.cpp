/*
 * Funnels the sensor's trigger and the trap hit into HitMe, which unfolds the snow with one scale
 * tween.
 */
#include "game/level_objects/sung_tuyet_lv17.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween_manager.h"
#include "game/level_objects/level_object_check.h"

namespace yoink {

void SungTuyetlv17::Describe(TypeBuilder<SungTuyetlv17>& t) {
  t.Base<TrapGame>().Field("tuyet", &SungTuyetlv17::tuyet).Field("boxme", &SungTuyetlv17::boxme).Method("HitMe", &SungTuyetlv17::HitMe);
}

void SungTuyetlv17::OnTriggerEnter(const Contact& c) {
  if (c.other && c.other->Name() == "Hand") HitMe();
}

void SungTuyetlv17::HitMe() {
  // The sensor goes off before anything else, so it cannot fire the gun a second time.
  if (boxme) boxme->SetEnabled(false);
  if (!tuyet) {
    ReportLevelObjectError(*this, "tuyet", "is not set; the gun fires nothing");
    return;
  }
  // The tween changes x and y; the current z is passed through unchanged.
  const float z = tuyet->GetTransform().LocalScale().z;
  GetEngine().Tweens().Scale(tuyet.Get(), glm::vec3(0.98f, 0.95f, z), 0.2f);
}

}  // namespace yoink
