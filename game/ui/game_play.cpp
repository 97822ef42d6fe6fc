/*
 * Runs the in-level HUD from opening to closing. Level actions check the play state first, then
 * spend a held bonus or ask the ad bridge for a video, and the effect lands on whatever level is
 * current when it runs. OnOpen turns the play state on before it refreshes the buttons and badges;
 * OnClose turns it off, which makes later presses and delayed retries do nothing. Bonuses, use
 * counters and the gift claim live in SectionSettings, not in this object. Callbacks that need the
 * HUD after a wait, fade or video hold a Ref to it and test that first, since it may be destroyed
 * in the meantime.
 */
#include "game/ui/game_play.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/bridge.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/flow/section_settings.h"
#include "game/hand/tutorial.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/bonus_progression_bar.h"
#include "game/ui/list_level.h"
#include "game/ui/loading_ads_popup.h"
#include "game/ui/screen_links.h"
#include "game/ui/ui_controller.h"
#include "game/ui/video_icon_bouncer.h"

namespace yoink {

namespace {

using screens::UseDailyReward;
bool UseAnchorReward() { return GameConfig::inst && GameConfig::inst->useAnchorPointReward; }
// Looked up afresh at every use, so a callback that runs later gets the level of that moment, or
// null when there is none.
LevelContent* CurrentLevel() { return GameController::instance ? GameController::instance->currentLevel.Get() : nullptr; }
// Gives 0 with no controller, which the checks below treat as an early level: the hint button is
// hidden (0 <= 2) and so is the anchor button (0 <= 7).
int CurrentLevelId() { return GameController::instance ? GameController::instance->currentLevelID : 0; }

// Null in gives null out, so lookups can be chained: AnchorClickable passes AnchorButton's result
// straight in.
GameObject* FirstChild(GameObject* obj) {
  if (!obj) return nullptr;
  Transform* c = obj->GetTransform().GetChild(0);
  return c ? &c->Owner() : nullptr;
}

void PlayHintSound() {
  if (SoundManager::instance) SoundManager::instance->PlayHintButton();
}

// Counts one more use in the saved counter and reports the count before it.
void CountUse(const char* eventName, int32_t (*get)(), void (*set)(int32_t)) {
  // Read before the write, so the event leaves out the present use: a stored 2 becomes 3 and the
  // event reports 2.
  const int32_t before = get();
  set(before + 1);
  OrvelAnalytics::NewDesignEvent(eventName, before);
}

}  // namespace

// Ties members to string names. OnOpen's Invoke passes "OpenVIPRewardPopup" spelled as it is
// registered here, so a rename has to change both places.
void GamePlay::Describe(TypeBuilder<GamePlay>& t) {
  t.Field("levelName", &GamePlay::levelName)
      .Field("btnBack", &GamePlay::btnBack)
      .Field("btnSkipAnimated", &GamePlay::btnSkipAnimated)
      .Field("btnHintAnimated", &GamePlay::btnHintAnimated)
      .Field("btnDailyReward", &GamePlay::btnDailyReward)
      .Field("btnSkipWithImage", &GamePlay::btnSkipWithImage)
      .Field("skipCounterIcon", &GamePlay::skipCounterIcon)
      .Field("skipRVIcon", &GamePlay::skipRVIcon)
      .Field("btnHintWithImage", &GamePlay::btnHintWithImage)
      .Field("hintCounterIcon", &GamePlay::hintCounterIcon)
      .Field("hintRVIcon", &GamePlay::hintRVIcon)
      .Field("newRewardBtns", &GamePlay::newRewardBtns)
      .Field("anchorTutorialObj", &GamePlay::anchorTutorialObj)
      .Field("videoIcon", &GamePlay::videoIcon)
      .Field("anchorTutorial", &GamePlay::anchorTutorial)
      .Field("darkModeTutoPanel", &GamePlay::darkModeTutoPanel)
      .Field("bonusProgressionBar", &GamePlay::bonusProgressionBar)
      .Field("anchorPointPrefab", &GamePlay::anchorPointPrefab)
      .Field("anchorPointObj", &GamePlay::anchorPointObj)
      .Method("OnOpen", &GamePlay::OnOpen)
      .Method("OnClose", &GamePlay::OnClose)
      .Method("OnClickSelectLevel", &GamePlay::OnClickSelectLevel)
      .Method("OnClickSkipLevel", &GamePlay::OnClickSkipLevel)
      .Method("OnClickWatchHintVideo", &GamePlay::OnClickWatchHintVideo)
      .Method("OnClickAnchorPointReward", &GamePlay::OnClickAnchorPointReward)
      .Method("OnClickShop", &GamePlay::OnClickShop)
      .Method("OnClickDailyReward", &GamePlay::OnClickDailyReward)
      .Method("OpenDarkModeTutorial", &GamePlay::OpenDarkModeTutorial)
      .Method("CloseDarkModeTutorial", &GamePlay::CloseDarkModeTutorial)
      .Method("ShowSkipAndHintCounter", &GamePlay::ShowSkipAndHintCounter)
      .Method("GrayRVButton", &GamePlay::GrayRVButton)
      .Method("DisplayAnchorButton", &GamePlay::DisplayAnchorButton)
      .Method("ActivateAnchorPoint", &GamePlay::ActivateAnchorPoint)
      .Method("DismissAnchorTutorial", &GamePlay::DismissAnchorTutorial)
      .Method("OpenVIPRewardPopup", &GamePlay::OpenVIPRewardPopup);
}

void GamePlay::Start() {
  if (btnDailyReward) btnDailyReward->Object().SetActive(UseDailyReward());
}

void GamePlay::OnOpen() {
  Object().SetActive(true);
  // The button handlers and ShowingLevel test this state; without it, presses on the open HUD
  // would be ignored.
  screens::SetPlayState(true);
  if (UIController::instance) UIController::instance->HideCrossPromo();
  if (btnDailyReward) btnDailyReward->Object().SetActive(UseDailyReward());
  // On level 8 this starts a routine that waits for the level, so the HUD may open before a level
  // exists.
  if (UseAnchorReward()) DisplayAnchorButton();

  // The counter-style pair is the one in use; levels 1 and 2 teach without a hint
  // button (the level load shows the hint holders again when it lays them out).
  if (CurrentLevelId() <= 2 && btnHintWithImage) btnHintWithImage->Object().SetActive(false);
  if (btnSkipWithImage) btnSkipWithImage->Object().SetActive(true);
  if (btnSkipAnimated) btnSkipAnimated->Object().SetActive(false);
  if (btnHintAnimated) btnHintAnimated->Object().SetActive(false);
  ShowSkipAndHintCounter();

  // The gift box is due once a day: marked claimed now, so reopening the HUD
  // within the second does not schedule it twice.
  if (!SectionSettings::DailyVIPRewardClaimed()) {
    // The popup method checks the HUD again when the second is up, and takes the claim below back
    // if the level is no longer showing.
    Invoke("OpenVIPRewardPopup", 1.0f);
    SectionSettings::SetDailyVIPRewardClaimed(true);
  }
  // Raised last, so listeners find the buttons, badges and play state already set.
  onGameplayUIOpen();
}

void GamePlay::OnClose() {
  Object().SetActive(false);
  screens::SetPlayState(false);
  if (SectionSettings::DarkModeEnabled() && GameController::instance) GameController::instance->DeactivateDarkMode();
  if (anchorPointObj) {
    // The tutorial hand may hold the anchor as its starting point, so the hand is switched off
    // before the anchor is destroyed.
    DismissAnchorTutorial();
    GetScene().Destroy(anchorPointObj);
    anchorPointObj = nullptr;
  }
}

// ---- badges

void GamePlay::ShowBadges(int bonus, Image* counter, GameObject* video) {
  // With a bonus held, the video badge is hidden and the counter pops up. With 0 only the video
  // badge is touched here; shrinking the counter belongs to SwapToVideoBadge, at the moment the
  // bonus is spent.
  if (bonus != 0) {
    if (video) {
      if (auto* b = video->GetComponent<VideoIconBouncer>()) b->StopBouncing();
      video->SetActive(false);
    }
    if (counter) {
      // The tween ends half a second later, when the icon may be gone, so the callback tests a Ref
      // instead of the raw pointer. OutBack overshoots full size before it settles, and the
      // bouncer is enabled only after that.
      Ref<Image> c(counter);
      GetEngine().Tweens().Scale(&counter->Object(), 1.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([c] {
        if (!c) return;
        if (auto* b = c->Object().GetComponent<VideoIconBouncer>()) b->SetEnabled(true);
      });
    }
    return;
  }
  if (video) {
    // Full size is restored before the bounce starts, whatever scale an earlier tween or bounce
    // left on the badge.
    video->GetTransform().SetLocalScale(glm::vec3(1.0f));
    video->SetActive(true);
    if (auto* b = video->GetComponent<VideoIconBouncer>()) b->StartBouncing();
  }
}

void GamePlay::ShowSkipAndHintCounter() {
  ShowBadges(SectionSettings::RemainingSkipBonus(), skipCounterIcon, skipRVIcon);
  ShowBadges(SectionSettings::RemainingHintBonus(), hintCounterIcon, hintRVIcon);
}

// Both tweens run side by side for 0.1 s: the counter stops bouncing and shrinks to 0 while the
// video badge, made active first so it can be seen growing, goes to 1. Its own bounce begins when
// that growth is complete.
void GamePlay::SwapToVideoBadge(Image* counter, GameObject* video) {
  TweenManager& tweens = GetEngine().Tweens();
  if (counter) {
    if (auto* b = counter->Object().GetComponent<VideoIconBouncer>()) b->StopBouncing();
    tweens.Scale(&counter->Object(), 0.0f, 0.1f);
  }
  if (video) {
    Ref<GameObject> v(video);
    video->SetActive(true);
    tweens.Scale(video, 1.0f, 0.1f).OnComplete([v] {
      if (!v) return;
      if (auto* b = v->GetComponent<VideoIconBouncer>()) b->StartBouncing();
    });
  }
}

// ---- skip and hint

bool GamePlay::WaitForVideoFirst(void (GamePlay::*retry)()) {
  Ref<GamePlay> self(this);
  // The retry runs the whole button handler again, so the bonus and the video are checked anew.
  // The play state is tested as well, because the player may have left the level during the wait.
  return LoadingAdsPopup::WaitIfNoVideo([self, retry] {
    if (self && screens::InPlayState()) ((*self).*retry)();
  });
}

// With no bonus held, the level is won from the video's reward callback and nowhere else. With one
// held, the bonus is spent and the level is won at once; this free path is the one that raises the
// daily counter and sends the event.
void GamePlay::OnClickSkipLevel() {
  if (!screens::InPlayState()) return;
  if (SectionSettings::RemainingSkipBonus() <= 0) {
    // True means the wait has taken over and will call this handler again, so this press ends
    // here.
    if (WaitForVideoFirst(&GamePlay::OnClickSkipLevel)) return;
    Bridge* bridge = Bridge::instance(GetScene());
    if (!bridge) {
      GetEngine().GetLog().Error("GamePlay: no Bridge in the scene for the skip video");
      return;
    }
    bridge->ShowReward(
        [] {
          if (!GameController::instance) return;
          GameController::instance->DoWin();
          // The level is looked up after DoWin, so no pointer is held across a call that may
          // change it.
          if (LevelContent* level = CurrentLevel()) level->OnSkipLevel();
        },
        "SkipLevelRewarded");
    return;
  }
  SwapToVideoBadge(skipCounterIcon, skipRVIcon);
  // Spent before the win is handled, so whatever reads the bonus from then on already sees 0.
  SectionSettings::SetRemainingSkipBonus(0);
  if (GameController::instance) GameController::instance->DoWin();
  if (LevelContent* level = CurrentLevel()) level->OnSkipLevel();
  CountUse("DailySkipUsed", &SectionSettings::DailySkipUsed, &SectionSettings::SetDailySkipUsed);
}

// One lambda gives the hint for both kinds of payment: the bridge receives it as the video's
// reward, or it is called directly once the free bonus is spent. It captures nothing and finds the
// controller and level when it runs, so it can be kept until the video ends.
void GamePlay::OnClickWatchHintVideo() {
  if (!screens::InPlayState()) return;
  // Both hint holders go away: one hint per level.
  auto showHint = [] {
    if (UIController* ui = UIController::instance) {
      screens::Show(ui->hintObjAnimated, false);
      screens::Show(ui->hintObj, false);
    }
    if (LevelContent* level = CurrentLevel()) level->Hint(true);
    PlayHintSound();
  };
  if (SectionSettings::RemainingHintBonus() <= 0) {
    if (WaitForVideoFirst(&GamePlay::OnClickWatchHintVideo)) return;
    Bridge* bridge = Bridge::instance(GetScene());
    if (!bridge) {
      GetEngine().GetLog().Error("GamePlay: no Bridge in the scene for the hint video");
      return;
    }
    bridge->ShowReward(showHint, "HintRewarded");
    return;
  }
  SwapToVideoBadge(hintCounterIcon, hintRVIcon);
  SectionSettings::SetRemainingHintBonus(0);
  showHint();
  CountUse("DailyHintUsed", &SectionSettings::DailyHintUsed, &SectionSettings::SetDailyHintUsed);
}

// ---- anchor point

GameObject* GamePlay::AnchorButton() const { return FirstChild(newRewardBtns); }
GameObject* GamePlay::AnchorClickable() const { return FirstChild(AnchorButton()); }

// Switching off leaves the object active and disables its Image and Button, so a used anchor
// button keeps its place but no longer works.
void GamePlay::SetAnchorClickable(bool on) {
  GameObject* part = AnchorClickable();
  if (!part) return;
  part->SetActive(true);
  if (auto* image = part->GetComponent<Image>()) image->SetEnabled(on);
  if (auto* button = part->GetComponent<Button>()) button->SetEnabled(on);
}

void GamePlay::DisplayAnchorButton() {
  if (btnHintAnimated) btnHintAnimated->Object().SetActive(false);
  if (btnSkipAnimated) btnSkipAnimated->Object().SetActive(false);
  screens::Show(newRewardBtns, true);
  // Level 7 hides the button, level 8 runs the tutorial with a free anchor, and level 9 shows the
  // button ready to be paid for with a video.
  const int id = CurrentLevelId();
  if (id <= 7) {
    screens::Show(AnchorButton(), false);
  } else if (id == 8) {
    // The button is not shown directly here: the routine calls ActivateAnchorPoint, which shows it
    // in its used state.
    StartRoutine(AnchorTutorialRoutine());
  } else {
    screens::Show(AnchorButton(), true);
    SetAnchorClickable(true);
    screens::Show(videoIcon, true);
  }
}

// No free bonus exists for the anchor, so this path goes through a video every time; the anchor is
// placed from the reward callback.
void GamePlay::OnClickAnchorPointReward() {
  if (!screens::InPlayState()) return;
  if (WaitForVideoFirst(&GamePlay::OnClickAnchorPointReward)) return;
  Bridge* bridge = Bridge::instance(GetScene());
  if (!bridge) {
    GetEngine().GetLog().Error("GamePlay: no Bridge in the scene for the anchor video");
    return;
  }
  Ref<GamePlay> self(this);
  bridge->ShowReward(
      [self] {
        if (!self) return;
        self->ActivateAnchorPoint();
        PlayHintSound();
      },
      "AnchorPointRewarded");
}

// Shared by the video reward and the level 8 tutorial. An empty path or a LoadError is logged and
// ends the method with anchorPointObj unchanged, so callers have to allow for no new anchor.
void GamePlay::ActivateAnchorPoint() {
  GameObject* button = AnchorButton();
  screens::Show(button, true);
  SetAnchorClickable(false);  // used up for this level
  screens::Show(videoIcon, false);
  if (anchorPointPrefab.empty()) {
    GetEngine().GetLog().Error("GamePlay.anchorPointPrefab: no anchor prefab set");
    return;
  }
  GameObject* anchor = nullptr;
  try {
    anchor = GetEngine().GetResources().Instantiate(anchorPointPrefab);
  } catch (const LoadError& e) {
    GetEngine().GetLog().Error("GamePlay.anchorPointPrefab \"{}\": {}", anchorPointPrefab, e.what());
    return;
  }
  // The button lives in UI space and the anchor in the world, so the position is converted.
  // Without a button or its rect, the anchor keeps the position it was created with.
  if (button)
    if (auto* rect = button->GetComponent<RectTransform>()) anchor->GetTransform().SetPosition(screens::UiToWorld(GetScene(), *rect));
  // glm's constructor takes w first, so this is the identity: no rotation.
  anchor->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  // Kept so that OnClose can destroy it, and stored before Init so the HUD already knows its
  // anchor during that call.
  anchorPointObj = anchor;
  screens::CallOn(anchor, "Init", "", "anchor point", *this);
}

// Polls once per frame because OnOpen can start it before the level has loaded; everything after
// the loop may count on a current level.
Routine GamePlay::AnchorTutorialRoutine() {
  while (!CurrentLevel()) co_await WaitFrame{};
  // Level 8 gives the anchor free, with the hand showing where it goes.
  ActivateAnchorPoint();
  if (anchorTutorial) {
    // The hand runs in the level's world: from the anchor, which sits where its
    // button shows, to the level's suggested spot.
    anchorTutorial->posMove.resize(2);
    // When no anchor could be created, the hand starts from the button instead.
    anchorTutorial->posMove[0] = anchorPointObj ? anchorPointObj : Ref<GameObject>(AnchorButton());
    // Searched after the wait above, since the target belongs to the level and cannot be found
    // before it exists.
    anchorTutorial->posMove[1] = GetScene().FindWithTag("AnchorPointTarget");
  }
  screens::Show(anchorTutorialObj, true);
}

void GamePlay::DismissAnchorTutorial() {
  if (anchorTutorial) anchorTutorial->SetEnabled(false);
  screens::Show(anchorTutorialObj, false);
}

// ---- navigation

void GamePlay::OnClickSelectLevel() {
  if (!screens::InPlayState()) return;
  // The hint is withdrawn at once; the rest waits for the fade's callback.
  if (LevelContent* level = CurrentLevel()) level->Hint(false);
  Ref<GamePlay> self(this);
  screens::Fade(*this, [self] {
    if (!self) return;
    if (UIController* ui = UIController::instance) {
      // A used hint hides this holder, so it is shown again here for the next level.
      screens::Show(ui->hintObj, true);
      screens::Show(ui->skipObj, true);
    }
    if (UseAnchorReward()) self->DisplayAnchorButton();
    if (GameController::instance) GameController::instance->DestroyLevel();
    screens::PlayMusic(&SoundManager::listMusicSelectLevel);
    self->OnClose();
    screens::PlayMusic(&SoundManager::listMusicSelectLevel);
    if (UIController::instance) UIController::instance->OpenLevelGrid(false);
  });
}

void GamePlay::OnClickShop() {
  if (!screens::InPlayState()) return;
  Ref<GamePlay> self(this);
  // OnClose is handed over instead of being called here, so the HUD stays up until OpenShop runs
  // it.
  screens::OpenShop(*this, [self] { if (self) self->OnClose(); }, /*fromMainMenu=*/false);
}

void GamePlay::OnClickDailyReward() { screens::OpenDailyReward(*this); }

bool GamePlay::ShowingLevel() const {
  if (!Object().ActiveInHierarchy() || !screens::InPlayState()) return false;
  // A running screen fade is the HUD on its way out (back, shop).
  UIController* ui = UIController::instance;
  // A missing controller or fade screen counts as no fade running.
  return !(ui && ui->fadeScreen && ui->fadeScreen->Object().ActiveInHierarchy());
}

void GamePlay::OpenVIPRewardPopup() {
  if (!ShowingLevel()) {
    // The HUD closed (or is closing) before the gift came up: the gift waits for
    // the next time the HUD opens instead of opening over another screen.
    SectionSettings::SetDailyVIPRewardClaimed(false);
    return;
  }
  screens::CallOn(UIController::instance ? UIController::instance->dailyVipRewardPopup.Get() : nullptr, "OnOpen", "",
                  "daily gift box", *this);
}

void GamePlay::OpenDarkModeTutorial() {
  screens::Show(darkModeTutoPanel, true);
  screens::CallOn(darkModeTutoPanel, "ActivateFade", "true", "dark-mode tutorial", *this);
  // The block is lifted by CloseDarkModeTutorial, so the panel should be closed through that
  // method and not just hidden.
  if (LevelContent* level = CurrentLevel()) level->BlockLv = true;
}

void GamePlay::CloseDarkModeTutorial() {
  screens::Show(darkModeTutoPanel, false);
  if (LevelContent* level = CurrentLevel()) level->BlockLv = false;
}

void GamePlay::GrayRVButton(bool status) {
  GetEngine().GetLog().Info("[DEBUG] GrayRVButton gameplay : {}", status ? "True" : "False");
  const float g = status ? 0.5f : 1.0f;
  for (Button* b : {btnSkipAnimated.Get(), btnSkipWithImage.Get(), btnHintAnimated.Get(), btnHintWithImage.Get()}) {
    if (!b) continue;
    // The colour block is read, changed and written back, so the colours of the button's other
    // states survive. Grey is 0.5 in each channel and restored is 1.0, with alpha at 1 both times.
    ColorBlock c = b->Colors();
    c.normalColor = Color{g, g, g, 1.0f};
    b->SetColors(c);
  }
}

}  // namespace yoink
