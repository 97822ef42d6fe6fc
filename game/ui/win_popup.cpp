/*
 * Drives what follows a won level. OnOpen moves progress on first, then locks the next buttons,
 * and AfterFirstSecond unlocks them a second later, after deciding on the skip offer. The buttons
 * lead out through a fade or the shared replay and grid paths, with BeforeNextLevel as the hook
 * that retires the flame bonus level. Callbacks that outlive the call hold a Ref to the popup and
 * test it before use.
 */
#include "game/ui/win_popup.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_numbering.h"
#include "game/flow/section_settings.h"
#include "game/flow/task_util.h"
#include "game/ui/screen_links.h"
#include "game/ui/ui_controller.h"

#include <string>

namespace yoink {

// OnClickReplay and OnClickReplayLevel are two names for one handler, so both must stay registered
// for content that uses either.
void WinPopup::Describe(TypeBuilder<WinPopup>& t) {
  t.Base<OutcomePopup>()
      .Field("fxWin", &WinPopup::fxWin)
      .Method("OnOpen", &WinPopup::OnOpen)
      .Method("OnClose", &WinPopup::OnClose)
      .Method("OnClickNextLevel", &WinPopup::OnClickNextLevel)
      .Method("OnClickReplay", &WinPopup::OnClickReplay)
      .Method("OnClickReplayLevel", &WinPopup::OnClickReplay)
      .Method("OnClickHome", &WinPopup::OnClickHome)
      .Method("OpenUnlockMoreLevelPopup", &WinPopup::OpenUnlockMoreLevelPopup)
      .Method("InitNotifRequest", &WinPopup::InitNotifRequest);
}

WinPopup::WinPopup() {
  // The order matters: OnOpen draws with PickTitle(5), so a title appended here is left out of the
  // draw as well.
  tittleRandoms = {"Perfect!", "Whoo-hoo!", "Cheer up!", "Congratulation!", "Excellent!", "Goal!"};
}

void WinPopup::OnOpen() {
  OpenCommon();
  if (SoundManager::instance) SoundManager::instance->PlayWin();
  // A bonus level is played under the number of the level it precedes: it moves
  // nothing on.
  AdvanceProgress(!SectionSettings::BonusLevelEnabled());
  // Locked until AfterFirstSecond, so a quick tap cannot leave before the skip offer is decided.
  SetNextButtons(false);
  TaskUtil::Delay(this, [this] { AfterFirstSecond(); }, 1.0f);
  PickTitle(5);  // the sixth title is never drawn for a win
  FadeInContainer(nullptr);
  Ref<WinPopup> self(this);
  ShowLevelView([self] {
    if (!self) return;
    for (const Ref<ParticleEffect>& fx : self->fxWin)
      if (fx) fx->Object().SetActive(true);
  });
  CheckRateLater();
  if (SectionSettings::DarkModeEnabled() && SectionSettings::CurrentDarkLevel() > SectionSettings::MaxDarkLevel())
    Invoke("OpenUnlockMoreLevelPopup", 1.0f);
}

void WinPopup::AfterFirstSecond() {
  GameController* gc = GameController::instance;
  const int version = GameConfig::inst ? GameConfig::inst->balancingVersion : 0;
  // The skip offer counts classic wins: the dark series has no ten-level skip.
  if (gc && (version == 1 || version == 3) && !SectionSettings::DarkModeEnabled()) {
    ++gc->succeededLvlsInARow;
    const std::string last = std::to_string(SectionSettings::LastLevel());
    // The last level must end in 0: at level 30 a streak of 5 brings the offer and resets the
    // count, while a streak of 4 goes on counting towards a later ten.
    if (last.back() == '0' && gc->succeededLvlsInARow >= 5) {
      gc->succeededLvlsInARow = 0;
      screens::CallOn(UIController::instance ? UIController::instance->skipLevelsPopup.Get() : nullptr, "OnOpen", "",
                      "skip-levels popup", *this);
    }
  }
  // Outside the condition, so the buttons come back whether or not an offer was made.
  SetNextButtons(true);
}

void WinPopup::OnClose() {
  for (const Ref<ParticleEffect>& fx : fxWin)
    if (fx) fx->Object().SetActive(false);
  HideButtons();
  Object().SetActive(false);
}

void WinPopup::OnClickNextLevel() {
  Ref<WinPopup> self(this);
  screens::Fade(*this, [self] {
    if (!self) return;
    // Closed first, so the effects are off and the popup is hidden before the next level is set
    // up.
    self->OnClose();
    self->FixNext();
  });
}

void WinPopup::BeforeNextLevel() {
  // The flame bonus level stands before level 14: once won it is done for good.
  GameController* gc = GameController::instance;
  if (gc && gc->PlayingFlameLevel() && SectionSettings::BonusLevelEnabled()) {
    // With no store bound the write is skipped, but the bonus flag below is still cleared.
    if (PreferenceStore* prefs = SectionSettings::BoundStore()) prefs->SetString(SectionSettings::Key::LastBonusLevel, kFlameLevelDone);
    SectionSettings::SetBonusLevelEnabled(false);
  }
}

void WinPopup::OnClickReplay() { Replay(true); }
void WinPopup::OnClickHome() { BackToGrid(false); }

void WinPopup::OpenUnlockMoreLevelPopup() {
  screens::CallOn(UIController::instance ? UIController::instance->unlockMoreLvlPopup.Get() : nullptr, "OnOpen", "",
                  "dark-mode unlock popup", *this);
}

void WinPopup::InitNotifRequest() {
  if (GameController::instance) GameController::instance->InitNotificationRequest();
}

}  // namespace yoink
