// The level grid with the dark page: both pages' cells, the page buttons, the
// once-only dark-mode tutorial, a dark level started from its cell, and the
// flows that come back to this grid while a dark level is played.

#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/dark_mode/dark_mode_tutorial.h"
#include "game/ui/item_level.h"
#include "tests/game/ui/screens_fixture.h"

namespace yoink::testing {
namespace {

class DarkGrid : public ScreensFixture {
 protected:
  ItemLevel& DarkCell(int id) { return *darkGrid_->listDarkItemLevel[size_t(id - 1)]; }
  bool On(const Ref<GameObject>& o) const { return o && o->ActiveInHierarchy(); }
  bool DarkPageShown() const { return darkGrid_->darkScrollRect->Object().ActiveSelf(); }
  bool ClassicPageShown() const { return darkGrid_->classicScrollRect->Object().ActiveSelf(); }
  bool TutorialShown() const { return darkGrid_->darkModeTutorial->Object().ActiveSelf(); }
  int TutorialFlag() const { return engine_->Preferences()->GetInt(ListLevelWithDarkMode::kTutorialDoneKey, 0); }
};

TEST_F(DarkGrid, BuildsBothPagesOnceWithTheirOwnLooks) {
  Progress(25, 25);
  SectionSettings::SetLastDarkLevel(3);
  darkGrid_->OnOpen(false);
  ASSERT_EQ(darkGrid_->listItemLevel.size(), 780u);
  ASSERT_EQ(darkGrid_->listDarkItemLevel.size(), 780u);
  EXPECT_EQ(darkGrid_->levelUIContainer->GetTransform().ChildCount(), 781u);
  EXPECT_EQ(darkGrid_->darkLevelUIContainer->GetTransform().ChildCount(), 781u);
  EXPECT_TRUE(DarkCell(1).isDark);
  EXPECT_FALSE(darkGrid_->listItemLevel[0]->isDark);
  // Dark levels 1-3 passed, 4-20 open, 21 on locked; each cell in its night look.
  EXPECT_EQ(DarkCell(3).bgImage->GetSprite(), darkGrid_->darkCellPass);
  EXPECT_EQ(DarkCell(20).bgImage->GetSprite(), darkGrid_->darkCellProcessing);
  EXPECT_EQ(DarkCell(21).bgImage->GetSprite(), darkGrid_->darkCellLock);
  EXPECT_FALSE(DarkCell(21).button->Interactable());
  EXPECT_EQ(SectionSettings::MaxDarkLevel(), 20);

  // A second opening redraws every cell from the saved progress, and makes none.
  SectionSettings::SetLastLevel(30);
  darkGrid_->OnClose();
  darkGrid_->OnOpen(false);
  EXPECT_EQ(darkGrid_->darkLevelUIContainer->GetTransform().ChildCount(), 781u);
  EXPECT_TRUE(DarkCell(30).button->Interactable());

  // Single redraws touch the classic page only.
  SectionSettings::SetLastLevel(31);
  darkGrid_->UpdateCurrentLevel(31);
  EXPECT_TRUE(darkGrid_->listItemLevel[30]->button->Interactable());
  EXPECT_FALSE(DarkCell(31).button->Interactable());
  darkGrid_->UpdateCurrentLevel(0);
  darkGrid_->UpdateCurrentLevel(781);
}

TEST_F(DarkGrid, TutorialDimsThePageLightsTheMoonAndEndsOnDarkLevelOne) {
  Progress(6, 6);
  darkGrid_->OnOpen(false);
  EXPECT_TRUE(ClassicPageShown());
  EXPECT_FALSE(TutorialShown()) << "the tutorial waits a second";
  Seconds(1.05f);
  ASSERT_TRUE(TutorialShown());
  EXPECT_TRUE(On(darkGrid_->darkBtnTuto));
  EXPECT_TRUE(darkGrid_->blackBackground->Object().ActiveSelf());
  EXPECT_FALSE(darkGrid_->darkModeTutorial->skeletonAnimation->ActiveSelf()) << "the hand shows once dimmed";
  Seconds(1.1f);
  EXPECT_NEAR(darkGrid_->blackBackground->GetColor().a, 0.7f, 1e-3f);
  EXPECT_TRUE(darkGrid_->darkModeTutorial->skeletonAnimation->ActiveSelf());
  EXPECT_EQ(TutorialFlag(), 0);

  // The lit moon opens the dark page, and half a second later a hand points at level 1.
  darkGrid_->darkBtnTuto->GetComponent<Button>()->Click();
  EXPECT_FALSE(TutorialShown());
  EXPECT_FALSE(On(darkGrid_->darkBtnTuto));
  EXPECT_TRUE(DarkPageShown());
  EXPECT_FALSE(ClassicPageShown());
  EXPECT_TRUE(On(darkGrid_->classicBtn));
  EXPECT_EQ(darkGrid_->backgroundImage->GetSprite(), darkGrid_->darkBackgroundSprite);
  for (int id = 1; id <= 9; ++id) EXPECT_TRUE(DarkCell(id).showInUI) << "dark level " << id << " is in view";
  EXPECT_FALSE(DarkCell(60).showInUI);
  EXPECT_FALSE(DarkCell(1).handTuto);
  EXPECT_EQ(TutorialFlag(), 1) << "done once the dark page is reached";
  Seconds(0.55f);
  ASSERT_TRUE(DarkCell(1).handTuto);
  EXPECT_TRUE(DarkCell(1).handTuto->ActiveInHierarchy());

  // The sun goes back to the classic page, which now offers the moon.
  darkGrid_->classicBtn->GetComponent<Button>()->Click();
  EXPECT_TRUE(ClassicPageShown());
  EXPECT_TRUE(On(darkGrid_->darkBtn));
  EXPECT_FALSE(On(darkGrid_->classicBtn));
  EXPECT_FALSE(On(darkGrid_->lockedNote));

  // Done once per installation: a later opening shows no tutorial.
  darkGrid_->OnClose();
  darkGrid_->OnOpen(false);
  Seconds(1.5f);
  EXPECT_FALSE(TutorialShown());
}

TEST_F(DarkGrid, DarkModeOpensAtLevelSixWhenEverTheGridIsOpened) {
  struct Case {
    int last;
    bool tutorial;
  };
  for (const Case& c : {Case{1, false}, Case{5, false}, Case{6, true}, Case{40, true}}) {
    engine_->Preferences()->SetInt(ListLevelWithDarkMode::kTutorialDoneKey, 0);
    Progress(c.last, c.last);
    darkGrid_->OnOpen(false);
    Seconds(1.05f);
    EXPECT_EQ(TutorialShown(), c.tutorial) << c.last;
    if (!c.tutorial) {
      // Locked: the note stands where the moon will be, and there is no way to the dark page.
      EXPECT_TRUE(On(darkGrid_->lockedNote)) << c.last;
      EXPECT_FALSE(On(darkGrid_->darkBtn)) << c.last;
    }
    darkGrid_->CloseDarkModeTutorial();
    darkGrid_->OnClose();
  }
}

TEST_F(DarkGrid, ADarkCellStartsItsDarkLevelAndTheWayBackLeadsHere) {
  Progress(7, 7);
  engine_->Preferences()->SetInt(ListLevelWithDarkMode::kTutorialDoneKey, 1);
  grid_->OnOpen(false);
  grid_->OnClickDarkMode();  // the moon button of the classic grid
  EXPECT_FALSE(Shown(grid_));
  ASSERT_TRUE(Shown(darkGrid_));
  darkGrid_->darkBtn->GetComponent<Button>()->Click();
  ASSERT_TRUE(DarkPageShown());

  DarkCell(7).button->Click();  // beyond the six open dark levels
  EXPECT_EQ(EventCount("level_7_revisit"), 0);
  DarkCell(2).button->Click();
  Frames(1);
  EXPECT_EQ(EventCount("level_2_revisit"), 1);
  EXPECT_TRUE(SectionSettings::DarkModeEnabled());
  EXPECT_EQ(SectionSettings::CurrentDarkLevel(), 2);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 7) << "classic progress untouched";
  EXPECT_FALSE(Shown(darkGrid_));
  EXPECT_TRUE(Shown(hud_));

  // The HUD's way out, while a dark level is played, comes back to the dark page.
  ui_->OpenLevelGrid(false);
  EXPECT_TRUE(Shown(darkGrid_));
  EXPECT_TRUE(DarkPageShown());
  EXPECT_FALSE(Shown(grid_));
  darkGrid_->OnClose();
  SectionSettings::SetDarkModeEnabled(false);
  ui_->OpenLevelGrid(false);
  EXPECT_TRUE(Shown(grid_));
  EXPECT_FALSE(Shown(darkGrid_));
}

}  // namespace
}  // namespace yoink::testing
