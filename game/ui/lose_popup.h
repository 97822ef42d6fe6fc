#pragma once
// LosePopup: shown after a level is lost: replay, the level grid, or a skip of the
// lost level paid by a rewarded video (which advances progress as a win would).
// Its "oops" character pops in ("in") once the panel has faded in, and is sent
// away ("out") when the popup closes; it stays hidden while the panel fades in.
// Asked for the skip while no video is loaded, it opens the screen controller's
// video wait and asks again once a video is there.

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

 private:
  void AskSkipVideo();
};

}  // namespace yoink
