/*
 * Runs the screen after a lost level and turns a watched reward video into a passed level. OnOpen
 * builds on the shared outcome steps and times the character to the end of the panel's fade. The
 * skip goes from OnClickNextLevel, through a video wait if none is loaded, to AskSkipVideo, which
 * records the progress and then moves on under the screen fade. Delayed callbacks that go through
 * a Ref test it first, since the popup may be gone by then.
 */
#include "game/ui/lose_popup.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/ads/bridge.h"
#include "game/audio/sound_manager.h"
#include "game/flow/task_util.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/loading_ads_popup.h"
#include "game/ui/screen_links.h"

namespace yoink {

void LosePopup::Describe(TypeBuilder<LosePopup>& t) {
  t.Base<OutcomePopup>()
      .Field("oopsSkeleton", &LosePopup::oopsSkeleton)
      .Method("OnOpen", &LosePopup::OnOpen)
      .Method("OnClose", &LosePopup::OnClose)
      .Method("OnClickNextLevel", &LosePopup::OnClickNextLevel)
      .Method("OnClickReplay", &LosePopup::OnClickReplay)
      .Method("OnClickReplayLevel", &LosePopup::OnClickReplay)
      .Method("OnClickHome", &LosePopup::OnClickHome);
}

LosePopup::LosePopup() {
  tittleRandoms = {"Try harder next time", "Don't give up", "You almost got it", "Go on, you can do it!", "Do it again!",
                   "Just a little harder"};
}

void LosePopup::OnOpen() {
  OpenCommon();
  if (SoundManager::instance) SoundManager::instance->PlayLose();
  if (OrvelMediation::IsRewardedReady()) OrvelAnalytics::NewDesignEvent("RVSuggested:SkipLevelOnLossRewarded", 0);
  SetNextButtons(false);
  TaskUtil::Delay(this, [this] { SetNextButtons(true); }, 1.0f);
  // Six matches the titles set in the constructor; PickTitle lowers it if the list is shorter.
  PickTitle(6);
  // The character stays out of sight while the panel fades in, then pops in.
  if (oopsSkeleton) oopsSkeleton->SetColor(Color{1, 1, 1, 0});
  Ref<LosePopup> self(this);
  FadeInContainer([self] {
    if (!self || !self->oopsSkeleton) return;
    self->oopsSkeleton->SetColor(Color::White());
    self->oopsSkeleton->SetAnimation(0, "in", false);
  });
  ShowLevelView(nullptr);
  CheckRateLater();
}

void LosePopup::OnClose() {
  HideButtons();
  if (oopsSkeleton) oopsSkeleton->SetAnimation(0, "out", false);
  Object().SetActive(false);
}

void LosePopup::OnClickNextLevel() {
  Ref<LosePopup> self(this);
  const bool waiting = LoadingAdsPopup::WaitIfNoVideo([self] {
    // The player may have left the popup meanwhile.
    if (self && self->Object().ActiveInHierarchy()) self->AskSkipVideo();
  });
  // When WaitIfNoVideo returns false it has dropped the callback, so the request has to be made
  // here.
  if (!waiting) AskSkipVideo();
}

void LosePopup::AskSkipVideo() {
  Bridge* bridge = Bridge::instance(GetScene());
  if (!bridge) {
    GetEngine().GetLog().Error("LosePopup: no Bridge in the scene for the skip video");
    return;
  }
  Ref<LosePopup> self(this);
  bridge->ShowReward(
      [self] {
        if (!self) return;
        // Paid for: the lost level counts as passed, bonus level or not.
        AdvanceProgress(true);
        // Progress moves before the fade starts, so FixNext finds the advanced level once the
        // screen is covered.
        screens::Fade(*self, [self] {
          if (!self) return;
          // Closing comes first: it deactivates the popup, which releases the clip on the level
          // view before FixNext brings in the next level.
          self->OnClose();
          self->FixNext();
        });
      },
      "SkipLevelOnLossRewarded");
}

void LosePopup::OnClickReplay() { Replay(false); }
void LosePopup::OnClickHome() { BackToGrid(true); }

}  // namespace yoink
