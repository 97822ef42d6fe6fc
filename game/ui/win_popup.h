#pragma once
// WinPopup: shown after a level is won. Opening it advances and saves progress
// (not after a bonus level); from it the player continues, replays or goes to the
// level grid, each through the screen fade. It is also where the skip-levels offer
// (after a streak of wins), the dark-mode unlock notice and the rate prompt start.

#include "game/ui/outcome_popup.h"

namespace yoink {

class ParticleEffect;

class WinPopup : public OutcomePopup {
  YOINK_COMPONENT(WinPopup)
 public:
  static void Describe(TypeBuilder<WinPopup>& t);

  std::vector<Ref<ParticleEffect>> fxWin;

  WinPopup();

  void OnOpen();
  void OnClose();
  void OnClickNextLevel();
  void OnClickReplay();
  void OnClickHome();
  void OpenUnlockMoreLevelPopup();
  void InitNotifRequest();

 protected:
  void BeforeNextLevel() override;
  void Close() override { OnClose(); }

 private:
  void AfterFirstSecond();
};

}  // namespace yoink
