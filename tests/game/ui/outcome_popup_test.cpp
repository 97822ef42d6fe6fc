// The win and lose popups on the real screens: saved progress on opening, the way
// on after the last levels, the next button's first second, the skip-levels offer
// after a streak, the titles, and the lose popup's paid skip.

#include "engine/anim/skeleton_animation.h"
#include "engine/render/world_clip.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/game_play.h"
#include "game/ui/panel_popups.h"
#include "engine/ui/scroll_rect.h"
#include "tests/game/ui/screens_fixture.h"

#include <algorithm>
#include <set>

namespace yoink::testing {
namespace {

using OutcomePopups = ScreensFixture;

TEST_F(OutcomePopups, WinOpeningAdvancesProgressUnlessBonusOrBelowTheTop) {
  struct Case { int current, last; bool bonus; int wantCurrent, wantLast; };
  const Case cases[] = {
      {5, 5, false, 6, 6},        // the highest open level: both move on
      {3, 8, false, 4, 8},        // an older level: only the current level moves
      {5, 5, true, 5, 5},         // a bonus level moves nothing
      {780, 780, false, 780, 780} // the last level stays the last
  };
  for (const Case& c : cases) {
    Progress(c.current, c.last);
    SectionSettings::SetBonusLevelEnabled(c.bonus);
    win_->OnOpen();
    EXPECT_EQ(game_->currentLevelID, c.wantCurrent) << c.current << "/" << c.last;
    EXPECT_EQ(SectionSettings::CurrentLevel(), c.wantCurrent) << c.current << "/" << c.last;
    EXPECT_EQ(SectionSettings::LastLevel(), c.wantLast) << c.current << "/" << c.last;
    win_->OnClose();
  }
}

TEST_F(OutcomePopups, NextAfterLevel779LoadsTheLastLevel) {
  Progress(779, 779);
  game_->playBeforeLastLevel = true;
  win_->OnOpen();
  Seconds(1.1f);
  win_->buttonNext->Click();
  Frames(1);
  EXPECT_FALSE(Shown(win_));
  EXPECT_EQ(SectionSettings::CurrentLevel(), 780);
  EXPECT_EQ(hud_->levelName->GetText(), "LEVEL 780") << "the last level is loaded";
}

TEST_F(OutcomePopups, NextAfterLevel780GoesToTheGridFromLevelOne) {
  Progress(780, 780);
  game_->playBeforeLastLevel = false;
  win_->OnOpen();
  EXPECT_EQ(game_->currentLevelID, 780);
  Seconds(1.1f);
  win_->buttonNext->Click();
  Frames(1);
  EXPECT_EQ(game_->currentLevelID, 1);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
  EXPECT_TRUE(Shown(grid_));
  EXPECT_FALSE(capture_->Contains("Level/lv"));
}

TEST_F(OutcomePopups, NextAfterADarkWinGoesOnOnlyWhileTheNextDarkLevelIsOpen) {
  // At level 12 ten dark levels are open. Each row: the dark level won, and
  // whether Next plays the one after it (else it is locked, or the series is
  // done, and Next goes back to the dark page).
  struct Case {
    int won;
    bool goesOn;
  };
  for (const Case& c : {Case{4, true}, Case{10, false}}) {
    Progress(12, 12);
    SectionSettings::SetDarkModeEnabled(true);
    SectionSettings::SetMaxDarkLevel(10);
    SectionSettings::SetCurrentDarkLevel(c.won);
    game_->currentLevelID = c.won;
    win_->OnOpen();
    EXPECT_EQ(SectionSettings::CurrentDarkLevel(), c.won + 1);
    EXPECT_EQ(SectionSettings::LastLevel(), 12) << "classic progress untouched";
    Seconds(1.1f);
    win_->buttonNext->Click();
    Frames(1);
    EXPECT_EQ(Shown(hud_), c.goesOn) << c.won;
    EXPECT_EQ(Shown(darkGrid_), !c.goesOn) << c.won;
    if (c.goesOn) EXPECT_EQ(game_->currentLevelID, c.won + 1);
    else EXPECT_TRUE(darkGrid_->darkScrollRect->Object().ActiveSelf()) << "the dark page";
    EXPECT_FALSE(Shown(grid_));
    hud_->OnClose();
    darkGrid_->OnClose();
  }
}

TEST_F(OutcomePopups, NextButtonsIgnorePressesDuringTheFirstSecond) {
  Progress(5, 5);
  win_->OnOpen();
  win_->buttonNext->Click();
  Seconds(0.5f);
  win_->buttonNext->Click();
  EXPECT_TRUE(Shown(win_)) << "a press in the first second does nothing";
  EXPECT_FALSE(win_->buttonNext->IsInteractable());
  Seconds(0.6f);
  EXPECT_TRUE(win_->buttonNext->IsInteractable());
  win_->OnClose();

  lose_->OnOpen();
  lose_->buttonNext->Click();
  EXPECT_FALSE(capture_->Contains("ShowReward SkipLevelOnLossRewarded"));
  Seconds(1.1f);
  lose_->buttonNext->Click();
  EXPECT_TRUE(capture_->Contains("ShowReward SkipLevelOnLossRewarded"));
}

TEST_F(OutcomePopups, SkipOfferOpensAfterFiveWinsOnATenthLevel) {
  GameObject* popupObj = engine_->GetScene().CreateObject("SkipLevelsPopup");
  popupObj->AddComponent<SkipLevelsPopup>();
  popupObj->SetActive(false);
  ui_->skipLevelsPopup = popupObj;
  struct Case { int version, streak, level; bool offered; int streakAfter; };
  const Case cases[] = {
      {1, 4, 9, true, 0},    // the fifth win in a row opens level 10
      {3, 6, 19, true, 0},
      {0, 4, 9, false, 4},   // other balancing versions count nothing
      {1, 3, 9, false, 4},   // only four in a row
      {1, 4, 11, false, 5},  // level 12 is no tenth level
  };
  for (const Case& c : cases) {
    config_->balancingVersion = c.version;
    game_->succeededLvlsInARow = c.streak;
    Progress(c.level, c.level);
    SectionSettings::SetBonusLevelEnabled(false);
    win_->OnOpen();
    Seconds(0.9f);
    EXPECT_FALSE(popupObj->ActiveSelf()) << "not before the second is up";
    Seconds(0.2f);
    EXPECT_EQ(popupObj->ActiveSelf(), c.offered) << "version " << c.version << " level " << c.level;
    EXPECT_EQ(game_->succeededLvlsInARow, c.streakAfter) << "version " << c.version << " level " << c.level;
    win_->OnClose();
    popupObj->SetActive(false);
  }
}

TEST_F(OutcomePopups, WinTitlesComeFromTheFirstFiveLoseTitlesFromAllSix) {
  SectionSettings::SetBonusLevelEnabled(true);
  std::set<std::string> winTitles, loseTitles;
  for (int i = 0; i < 200; ++i) {
    win_->OnOpen();
    winTitles.insert(win_->tittleText->GetText());
    win_->OnClose();
    lose_->OnOpen();
    loseTitles.insert(lose_->tittleText->GetText());
    lose_->OnClose();
  }
  EXPECT_EQ(winTitles.size(), 5u);
  EXPECT_EQ(winTitles.count("Goal!"), 0u);
  EXPECT_EQ(loseTitles.size(), 6u);
}

TEST_F(OutcomePopups, LoseSkipPaysByVideoAndAdvancesEvenABonusLevel) {
  Progress(5, 5);
  SectionSettings::SetBonusLevelEnabled(true);
  lose_->OnOpen();
  EXPECT_EQ(EventCount("RVSuggested:SkipLevelOnLossRewarded"), 1);
  Seconds(1.1f);
  lose_->buttonNext->Click();
  services_->Mediation().CloseHouseAd();  // closed before the end: no reward
  Frames(2);
  EXPECT_TRUE(Shown(lose_));
  EXPECT_EQ(SectionSettings::CurrentLevel(), 5);

  lose_->buttonNext->Click();
  FinishVideo();
  EXPECT_FALSE(Shown(lose_));
  EXPECT_EQ(SectionSettings::LastLevel(), 6);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 6);
}

// Both popups show the finished level through their frame: while open, the level
// is drawn only inside the frame's window (so no part of it, the hand included,
// shows over the panel while it fades in), and the clip goes with the popup.
// The lose popup's face sits centred over the ribbon, clear of its title.
TEST_F(OutcomePopups, TheLevelViewIsClippedToTheFrameAndTheFaceSitsOverTheRibbon) {
  const Camera* cam = Camera::Main(engine_->GetScene());
  auto uiToWorld = [&](glm::vec3 ui) {
    const Rect& v = cam->Viewport();
    return glm::vec2(cam->ScreenToWorld({v.x + ui.x, v.y + v.h - ui.y}));
  };
  struct Case {
    const char* name;
    OutcomePopup* popup;
  };
  for (const Case& c : {Case{"win", win_}, Case{"lose", lose_}}) {
    SCOPED_TRACE(c.name);
    Progress(5, 5);
    game_->LoadLevel(5, true);
    Frames(1);
    static_cast<Component*>(c.popup)->Object().SetActive(true);
    if (c.popup == win_) win_->OnOpen();
    else lose_->OnOpen();
    Seconds(0.6f);
    const WorldClip* clip = levelParent_->GetComponent<WorldClip>();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsActiveAndEnabled());
    // The window between the frame's border: the frame less half its size delta.
    const RectTransform& frame = *c.popup->levelFrame;
    const auto corners = frame.WorldCorners();
    const glm::vec2 border = frame.SizeDelta() * 0.5f * (glm::vec2(corners[2] - corners[0]) / frame.Size());
    const glm::vec2 lo = uiToWorld(corners[1] + glm::vec3(border.x, -border.y, 0));  // top-left, y down on screen
    const glm::vec2 hi = uiToWorld(corners[3] + glm::vec3(-border.x, border.y, 0));
    EXPECT_NEAR(clip->min.x, std::min(lo.x, hi.x), 1e-3f);
    EXPECT_NEAR(clip->max.x, std::max(lo.x, hi.x), 1e-3f);
    EXPECT_NEAR(clip->min.y, std::min(lo.y, hi.y), 1e-3f);
    EXPECT_NEAR(clip->max.y, std::max(lo.y, hi.y), 1e-3f);
    // The level view landed in it.
    const glm::vec2 view(levelParent_->GetTransform().GetChild(0)->Position());
    EXPECT_TRUE(view.x > clip->min.x && view.x < clip->max.x && view.y > clip->min.y && view.y < clip->max.y);
    if (c.popup == lose_) {
      const auto face = lose_->oopsSkeleton->Object().GetComponent<RectTransform>()->WorldCorners();
      const auto title = lose_->tittleText->Object().GetComponent<RectTransform>()->WorldCorners();
      const auto canvas = lose_->Object().GetComponent<RectTransform>()->WorldCorners();
      EXPECT_NEAR((face[0].x + face[2].x) / 2, (canvas[0].x + canvas[2].x) / 2, 1.0f) << "centred";
      EXPECT_GE(std::min(face[0].y, face[2].y), (title[0].y + title[2].y) / 2) << "above the title's line";
      EXPECT_LE(std::max(face[0].y, face[2].y), std::max(canvas[0].y, canvas[2].y)) << "on the screen";
    }
    if (c.popup == win_) win_->OnClose();
    else lose_->OnClose();
    EXPECT_FALSE(clip->IsActiveAndEnabled()) << "the level plays unclipped again";
  }
}

}  // namespace
}  // namespace yoink::testing
