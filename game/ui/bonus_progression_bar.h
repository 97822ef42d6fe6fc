#pragma once
// BonusProgressionBar: the row of check slots on the HUD that counts the levels
// played towards the next bonus level. The level load shows or hides it and passes
// the step reached; the last slot always shows the bonus.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <vector>

namespace yoink {

class Image;

class BonusProgressionBar : public Component {
  YOINK_COMPONENT(BonusProgressionBar)
 public:
  static void Describe(TypeBuilder<BonusProgressionBar>& t);

  Ref<GameObject> bar;
  Ref<GameObject> checkGroup;
  std::vector<Ref<Image>> checkSlots;
  Sprite doneCheckSprite;
  Sprite lockedCheckSprite;
  Sprite bonusCheckSprite;

  void EnableBar();
  void DisableBar();
  // Slots up to `currentCheckId` done, the later ones locked, the last the bonus.
  void UpdateBar(int currentCheckId);
};

}  // namespace yoink
