#include "game/level_objects/bay_chuot_lv200.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace yoink {

void BayChuotLV200::Describe(TypeBuilder<BayChuotLV200>& t) {
  t.Field("BayChuotOff", &BayChuotLV200::BayChuotOff).Field("sprSoSanh", &BayChuotLV200::sprSoSanh);
}

void BayChuotLV200::Start() {
  // The renderer's object goes, with its colliders: a marked trap is not there at all.
  for (const Ref<SpriteRenderer>& r : BayChuotOff)
    if (r && r->GetSprite() == sprSoSanh) r->Object().SetActive(false);
}

}  // namespace yoink
