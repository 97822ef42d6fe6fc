/*
 * Picks the sprite for a number from the digits list and puts it on the renderer of the same
 * object.
 */
#include "game/bonus_levels/dot_number.h"

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/level_object_check.h"

#include <fmt/format.h>

namespace yoink {

void DotNumber::Describe(TypeBuilder<DotNumber>& t) {
  t.Field("digits", &DotNumber::digits).Field("number", &DotNumber::number).Method("SetNumber", &DotNumber::SetNumber);
}

SpriteRenderer* DotNumber::Renderer() const { return GetComponent<SpriteRenderer>(); }

void DotNumber::SetNumber(int n) {
  number = n;
  SpriteRenderer* r = Renderer();
  if (!r) return;
  // The sign test comes first because a negative n would become a huge index. With ten pictures, 0
  // to 9 pass and 10 is reported.
  if (n < 0 || static_cast<size_t>(n) >= digits.size() || !digits[static_cast<size_t>(n)]) {
    ReportLevelObjectError(*this, "digits", fmt::format("has no picture for {} ({} given)", n, digits.size()));
    return;
  }
  r->SetSprite(digits[static_cast<size_t>(n)]);
}

}  // namespace yoink
