/*
 * Registers the two corners as fields and finds an object's clip by walking from it through its
 * parents to the first active one.
 */
#include "engine/render/world_clip.h"

#include "engine/core/game_object.h"

namespace yoink {

void WorldClip::Describe(TypeBuilder<WorldClip>& t) { t.Field("min", &WorldClip::min).Field("max", &WorldClip::max); }

const WorldClip* WorldClip::Above(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->Parent())
    if (const auto* clip = o->GetComponent<WorldClip>(); clip && clip->IsActiveAndEnabled()) return clip;
  return nullptr;
}

}  // namespace yoink
