/*
 * Shows or hides the bar together with its checks, and repaints the slots from a step number; no
 * step is remembered, so each UpdateBar call sets every non-null slot anew.
 */
#include "game/ui/bonus_progression_bar.h"

#include "engine/ui/image.h"
#include "game/ui/screen_links.h"

namespace yoink {

void BonusProgressionBar::Describe(TypeBuilder<BonusProgressionBar>& t) {
  t.Field("bar", &BonusProgressionBar::bar)
      .Field("checkGroup", &BonusProgressionBar::checkGroup)
      .Field("checkSlots", &BonusProgressionBar::checkSlots)
      .Field("doneCheckSprite", &BonusProgressionBar::doneCheckSprite)
      .Field("lockedCheckSprite", &BonusProgressionBar::lockedCheckSprite)
      .Field("bonusCheckSprite", &BonusProgressionBar::bonusCheckSprite)
      .Method("EnableBar", &BonusProgressionBar::EnableBar)
      .Method("DisableBar", &BonusProgressionBar::DisableBar)
      .Method("UpdateBar", &BonusProgressionBar::UpdateBar);
}

void BonusProgressionBar::EnableBar() {
  screens::Show(bar, true);
  screens::Show(checkGroup, true);
}

void BonusProgressionBar::DisableBar() {
  screens::Show(bar, false);
  screens::Show(checkGroup, false);
}

void BonusProgressionBar::UpdateBar(int currentCheckId) {
  const int count = static_cast<int>(checkSlots.size());
  for (int i = 0; i < count; ++i) {
    Image* slot = checkSlots[size_t(i)];
    if (!slot) continue;
    // Tested first, so the bonus stays even when the step reaches the last slot. With 5 slots and
    // currentCheckId 1, slots 0 and 1 are done, 2 and 3 locked and 4 the bonus.
    if (i == count - 1) slot->SetSprite(bonusCheckSprite);
    else slot->SetSprite(i > currentCheckId ? lockedCheckSprite : doneCheckSprite);
  }
}

}  // namespace yoink
