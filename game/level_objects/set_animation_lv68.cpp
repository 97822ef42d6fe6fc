/*
 * Pairs figures with names by index and starts each without looping on track 0. It runs on each
 * enabling, so showing the object again replays them.
 */
#include "game/level_objects/set_animation_lv68.h"

#include "engine/anim/skeleton_animation.h"
#include "game/level_objects/level_object_check.h"

#include <fmt/format.h>

namespace yoink {

void SetAnimationLv68::Describe(TypeBuilder<SetAnimationLv68>& t) {
  t.Field("Chay", &SetAnimationLv68::Chay).Field("nameAnim", &SetAnimationLv68::nameAnim);
}

void SetAnimationLv68::OnEnable() {
  if (nameAnim.size() != Chay.size())
    ReportLevelObjectError(*this, "nameAnim",
                           fmt::format("has {} names for {} figures in Chay; only the pairs are played", nameAnim.size(), Chay.size()));
  // With 3 figures and 2 names, the third figure is left alone.
  for (size_t i = 0; i < Chay.size() && i < nameAnim.size(); ++i) {
    if (!Chay[i]) continue;
    Chay[i]->SetAnimation(0, nameAnim[i], false);
    Chay[i]->SetLoop(false);
  }
}

}  // namespace yoink
