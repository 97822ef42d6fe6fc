// The in-level HUD: paying for skips and hints with a free bonus or a video, the
// buttons' Play-only rule, the hint button on the first levels, the daily gift box
// and the greyed video buttons; the bonus bar's slots.

#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/dark_mode/dark_mode_tutorial.h"
#include "game/flow/level_content.h"
#include "game/hand/drag_hand.h"
#include "game/ui/bonus_progression_bar.h"
#include "game/ui/screen_links.h"
#include "tests/game/ui/screens_fixture.h"

#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace yoink::testing {
namespace {

// Stands in for the daily gift box: counts its openings.
class GiftBoxProbe : public Component {
  YOINK_COMPONENT(GiftBoxProbe)
 public:
  static void Describe(TypeBuilder<GiftBoxProbe>& t) { t.Method("OnOpen", &GiftBoxProbe::OnOpen); }
  void OnOpen() { ++opened; }
  int opened = 0;
};

class Hud : public ScreensFixture {
 protected:
  void OpenAt(int level) {
    SectionSettings::SetDailyVIPRewardClaimed(true);
    Progress(level, level);
    hud_->OnOpen();
  }
};

TEST_F(Hud, FreeSkipWinsWithoutVideoAndCountsEarlierFreeSkips) {
  for (int earlier : {0, 3}) {
    OpenAt(5);
    SectionSettings::SetRemainingSkipBonus(1);
    SectionSettings::SetDailySkipUsed(earlier);
    hud_->OnClickSkipLevel();
    EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 0);
    EXPECT_EQ(SectionSettings::DailySkipUsed(), earlier + 1);
    ASSERT_NE(LastEvent("DailySkipUsed"), nullptr);
    EXPECT_EQ(LastEvent("DailySkipUsed")->value, earlier);
    EXPECT_EQ(ui_->currentState, UIController::State::None) << "the level is won at once";
  }
  EXPECT_FALSE(capture_->Contains("ShowReward"));
}

TEST_F(Hud, SkipWithoutBonusWinsOnlyOnceTheVideoPays) {
  OpenAt(5);
  SectionSettings::SetRemainingSkipBonus(0);
  hud_->OnClickSkipLevel();
  EXPECT_TRUE(capture_->Contains("ShowReward SkipLevelRewarded"));
  EXPECT_EQ(ui_->currentState, UIController::State::Play);
  FinishVideo();
  EXPECT_EQ(ui_->currentState, UIController::State::None);
  EXPECT_EQ(EventCount("DailySkipUsed"), 0);
}

TEST_F(Hud, ButtonsDoNothingOutsidePlay) {
  OpenAt(9);
  ui_->currentState = UIController::State::None;
  SectionSettings::SetRemainingSkipBonus(1);
  SectionSettings::SetRemainingHintBonus(1);
  hud_->OnClickSkipLevel();
  hud_->OnClickWatchHintVideo();
  hud_->OnClickAnchorPointReward();
  hud_->OnClickSelectLevel();
  EXPECT_EQ(SectionSettings::RemainingSkipBonus(), 1);
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 1);
  EXPECT_FALSE(capture_->Contains("ShowReward"));
  EXPECT_TRUE(Shown(hud_));
}

TEST_F(Hud, AHintIsBoughtOncePerLevel) {
  OpenAt(5);
  GameObject* hint = ui_->hintObj;
  ASSERT_TRUE(hint->ActiveInHierarchy());
  hud_->OnClickWatchHintVideo();
  FinishVideo();
  EXPECT_FALSE(hint->ActiveSelf()) << "the hint holders go away: no second hint";

  hint->SetActive(true);
  SectionSettings::SetRemainingHintBonus(1);
  hud_->OnClickWatchHintVideo();
  EXPECT_FALSE(hint->ActiveSelf());
  EXPECT_EQ(SectionSettings::RemainingHintBonus(), 0);
  ASSERT_NE(LastEvent("DailyHintUsed"), nullptr);
  EXPECT_EQ(LastEvent("DailyHintUsed")->value, 0);
}

TEST_F(Hud, CounterHintButtonHiddenOnLevelsOneAndTwo) {
  for (int level : {1, 2, 3}) {
    hud_->btnHintWithImage->Object().SetActive(true);
    OpenAt(level);
    EXPECT_EQ(hud_->btnHintWithImage->Object().ActiveSelf(), level > 2) << "level " << level;
    EXPECT_TRUE(hud_->btnSkipWithImage->Object().ActiveSelf());
    hud_->OnClose();
  }
}

TEST_F(Hud, BadgesFollowTheHeldBonus) {
  SectionSettings::SetRemainingSkipBonus(1);
  SectionSettings::SetRemainingHintBonus(0);
  OpenAt(5);
  Seconds(0.6f);
  EXPECT_FALSE(hud_->skipRVIcon->ActiveSelf());
  // Grown in, then breathing between 1 and 1.1.
  EXPECT_GE(hud_->skipCounterIcon->GetTransform().LocalScale().x, 0.999f);
  EXPECT_LE(hud_->skipCounterIcon->GetTransform().LocalScale().x, 1.101f);
  EXPECT_TRUE(hud_->hintRVIcon->ActiveSelf());
}

TEST_F(Hud, GiftBoxOpensOnceADaySecondAfterTheHud) {
  GameObject* box = engine_->GetScene().CreateObject("DailyGiftBox");
  auto* probe = box->AddComponent<GiftBoxProbe>();
  ui_->dailyVipRewardPopup = box;
  SectionSettings::SetDailyVIPRewardClaimed(false);
  Progress(5, 5);
  hud_->OnOpen();
  EXPECT_TRUE(SectionSettings::DailyVIPRewardClaimed()) << "claimed at once";
  Seconds(0.5f);
  hud_->OnClose();
  hud_->OnOpen();  // again before the box appeared
  EXPECT_EQ(probe->opened, 0);
  Seconds(0.6f);
  EXPECT_EQ(probe->opened, 1);
  Seconds(2.0f);
  EXPECT_EQ(probe->opened, 1);
}

// A gift due after the HUD has gone (the player left for the shop, the level
// ended, or the HUD is fading out) never opens over another screen: it waits for
// the next opening of the HUD and opens a second into it.
TEST_F(Hud, GiftBoxDueAfterTheHudLeftWaitsForItsNextOpening) {
  GameObject* box = engine_->GetScene().CreateObject("DailyGiftBox");
  auto* probe = box->AddComponent<GiftBoxProbe>();
  ui_->dailyVipRewardPopup = box;
  GameObject* fade = CreateUiObject(engine_->GetScene(), "FadeScreen", &hud_->Object().GetTransform().Parent()->Owner());
  ui_->fadeScreen = fade->AddComponent<Image>();
  fade->SetActive(false);
  struct Case {
    const char* what;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"HUD closed for the shop", [&] { hud_->OnClose(); }},
      {"level ended", [&] { screens::SetPlayState(false); }},
      {"HUD fading out", [&] { fade->SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe->opened = 0;
    SectionSettings::SetDailyVIPRewardClaimed(false);
    Progress(5, 5);
    hud_->OnOpen();
    Seconds(0.3f);
    c.leave();
    Seconds(1.0f);
    EXPECT_EQ(probe->opened, 0);
    EXPECT_FALSE(SectionSettings::DailyVIPRewardClaimed()) << "kept for the next opening";
    fade->SetActive(false);
    hud_->OnOpen();
    Seconds(1.1f);
    EXPECT_EQ(probe->opened, 1);
    EXPECT_TRUE(SectionSettings::DailyVIPRewardClaimed());
    hud_->OnClose();
  }
}

TEST_F(Hud, GreyedVideoButtonsChangeOnlyTheirNormalColour) {
  const ColorBlock before = hud_->btnSkipWithImage->Colors();
  hud_->GrayRVButton(true);
  const ColorBlock grey = hud_->btnSkipWithImage->Colors();
  EXPECT_FLOAT_EQ(grey.normalColor.r, 0.5f);
  EXPECT_FLOAT_EQ(grey.normalColor.a, 1.0f);
  EXPECT_EQ(grey.pressedColor, before.pressedColor);
  EXPECT_FLOAT_EQ(hud_->btnHintAnimated->Colors().normalColor.g, 0.5f);
  EXPECT_TRUE(capture_->Contains("[DEBUG] GrayRVButton gameplay : True"));
  hud_->GrayRVButton(false);
  EXPECT_FLOAT_EQ(hud_->btnSkipWithImage->Colors().normalColor.r, 1.0f);
}

TEST_F(Hud, BonusBarMarksStepsDoneLockedAndTheBonusLast) {
  BonusProgressionBar& bar = *hud_->bonusProgressionBar;
  ASSERT_EQ(bar.checkSlots.size(), 5u);
  bar.UpdateBar(1);
  EXPECT_EQ(bar.checkSlots[0]->GetSprite(), bar.doneCheckSprite);
  EXPECT_EQ(bar.checkSlots[1]->GetSprite(), bar.doneCheckSprite);
  EXPECT_EQ(bar.checkSlots[2]->GetSprite(), bar.lockedCheckSprite);
  EXPECT_EQ(bar.checkSlots[3]->GetSprite(), bar.lockedCheckSprite);
  EXPECT_EQ(bar.checkSlots[4]->GetSprite(), bar.bonusCheckSprite);
  bar.DisableBar();
  EXPECT_FALSE(bar.bar->ActiveSelf());
  EXPECT_FALSE(bar.checkGroup->ActiveSelf());
}

}  // namespace
}  // namespace yoink::testing

namespace yoink::testing {
namespace {

TEST_F(Hud, DarkModeTutorialDimsAndHoldsTheLevelUntilClosed) {
  OpenAt(5);
  game_->LoadLevel(5, true);
  ASSERT_TRUE(game_->currentLevel);
  game_->currentLevel->BlockLv = false;
  hud_->OpenDarkModeTutorial();
  ASSERT_TRUE(hud_->darkModeTutoPanel->ActiveInHierarchy());
  EXPECT_TRUE(game_->currentLevel->BlockLv);
  auto* tutorial = hud_->darkModeTutoPanel->GetComponent<DarkModeTutorial>();
  ASSERT_NE(tutorial, nullptr);
  Seconds(1.1f);
  EXPECT_NEAR(hud_->darkModeTutoPanel->GetComponent<Image>()->GetColor().a, 0.7f, 1e-3f) << "its own image dims";
  EXPECT_TRUE(tutorial->skeletonAnimation->ActiveSelf());
  EXPECT_FALSE(capture_->Contains(LogLevel::Error, "ActivateFade"));
  hud_->CloseDarkModeTutorial();
  EXPECT_FALSE(hud_->darkModeTutoPanel->ActiveSelf());
  EXPECT_FALSE(game_->currentLevel->BlockLv);
}

}  // namespace
}  // namespace yoink::testing

namespace yoink::testing {
namespace {

// The hint and skip buttons in their corners, clear of the hand and of every
// object the player reaches for or steers round, on each screen shape, through
// a run of levels played one after another (the layout of one level must not
// carry over into the next).
class HudLayout : public ScreensFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The renderer letterboxes the view and gives the camera its viewport, as on a device.
  bool WithRenderer() const override { return true; }
  int Width() const override { return GetParam().first; }
  int Height() const override { return GetParam().second; }

  // The button's rectangle in the level's world, as the camera shows it.
  std::pair<glm::vec2, glm::vec2> WorldRect(const GameObject& button) {
    const Camera* cam = Camera::Main(engine_->GetScene());
    const Rect& v = cam->Viewport();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& c : button.GetComponent<RectTransform>()->WorldCorners()) {
      const glm::vec3 w = cam->ScreenToWorld({v.x + c.x, v.y + v.h - c.y});
      lo = glm::min(lo, glm::vec2(w));
      hi = glm::max(hi, glm::vec2(w));
    }
    return {lo, hi};
  }
};

TEST_P(HudLayout, HintAndSkipStayInTheirCornersClearOfTheHandAndThePlayArea) {
  SectionSettings::SetDailyVIPRewardClaimed(true);
  constexpr float kFingerWidth = 0.25f;
  std::pair<glm::vec2, glm::vec2> skipAtFirst;
  // 41 and 56 rest the hand furthest out to a side, next to a button's corner.
  for (int id : {1, 2, 3, 10, 41, 50, 56}) {
    SCOPED_TRACE("level " + std::to_string(id));
    Progress(id, id);
    hud_->OnOpen();
    game_->LoadLevel(id, true);
    Frames(2);
    ASSERT_TRUE(game_->currentLevel);
    std::vector<std::pair<std::string, glm::vec2>> avoid;
    for (ColliderBase* c : game_->currentLevel->Object().GetComponentsInChildren<ColliderBase>())
      avoid.emplace_back(c->Object().Name(), glm::vec2(c->GetTransform().Position()));
    DragHand* hand = game_->currentLevel->Object().GetComponentInChildren<DragHand>();
    for (GameObject* button : {&hud_->btnHintWithImage->Object(), &hud_->btnSkipWithImage->Object()}) {
      if (!button->ActiveInHierarchy()) continue;
      SCOPED_TRACE(button->Name());
      auto [lo, hi] = WorldRect(*button);
      if (hand) {
        // The hand's body (its touch circle) with a finger's width round it, and
        // its wrist where the arm joins: none of it under a button.
        auto clearBy = [&](glm::vec2 at, float reach, const char* what) {
          EXPECT_GT(glm::length(at - glm::clamp(at, lo, hi)), reach) << "covers the hand's " << what << " at " << at.x << "," << at.y;
        };
        const auto* body = hand->Object().GetComponent<CircleCollider>();
        const float radius = body ? body->radius * hand->GetTransform().LossyScale().x : 0.4f;
        clearBy(glm::vec2(hand->GetTransform().Position()), radius + kFingerWidth, "body");
        if (Transform* wrist = hand->GetTransform().Find("Wrist")) clearBy(glm::vec2(wrist->Position()), kFingerWidth, "wrist");
      }
      for (const auto& [name, p] : avoid)
        EXPECT_FALSE(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) << "covers " << name;
      // In the bottom corner of its own side.
      const bool left = button == &hud_->btnHintWithImage->Object();
      EXPECT_TRUE(left ? hi.x < 0 : lo.x > 0) << "x " << lo.x << ".." << hi.x;
    }
    auto skip = WorldRect(hud_->btnSkipWithImage->Object());
    if (id == 1) skipAtFirst = skip;
    EXPECT_NEAR(skip.first.x, skipAtFirst.first.x, 1e-3f) << "the skip button moved";
    hud_->OnClose();
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, HudLayout,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1080, 2340), std::make_pair(1536, 2048)),
                         [](const auto& p) { return std::to_string(p.param.first) + "x" + std::to_string(p.param.second); });

}  // namespace
}  // namespace yoink::testing
