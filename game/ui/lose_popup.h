#pragma once
// LosePopup: shown after a level is lost: replay, the level grid, or a skip of the
// lost level paid by a rewarded video (which advances progress as a win would).

#include "game/ui/outcome_popup.h"

namespace yoink {

class SkeletonAnimation;

class LosePopup : public OutcomePopup {
  YOINK_COMPONENT(LosePopup)
 public:
  static void Describe(TypeBuilder<LosePopup>& t);

  Ref<SkeletonAnimation> oopsSkeleton;

  LosePopup();

  void OnOpen();
  void OnClose();
  void OnClickNextLevel();
  void OnClickReplay();
  void OnClickHome();

 protected:
  void Close() override { OnClose(); }
};

}  // namespace yoink
