// The level grid: cell states from the saved progress, the dark-level rule,
// centring on open, culling, and a tap on a cell.

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui/item_level.h"
#include "tests/game/ui/screens_fixture.h"

namespace yoink::testing {
namespace {

using LevelGrid = ScreensFixture;
using State = ItemLevel::CellState;

// Ids start at 1 and the list at 0, so level 780 is element 779. The grid must have been opened
// first, and the id must lie in 1 to 780.
ItemLevel& Cell(ListLevel& grid, int id) { return *grid.listItemLevel[size_t(id - 1)]; }

TEST_F(LevelGrid, CellsFollowTheHighestOpenLevel) {
  Progress(1, 1);
  grid_->OnOpen(false);
  ASSERT_EQ(grid_->listItemLevel.size(), 780u);
  EXPECT_EQ(grid_->levelUIContainer->GetTransform().ChildCount(), 781u) << "one filler after 780 levels";
  EXPECT_TRUE(Cell(*grid_, 1).iconProcessing->ActiveSelf());
  EXPECT_TRUE(Cell(*grid_, 1).button->Interactable());
  for (int id : {2, 3, 400, 780}) {
    EXPECT_FALSE(Cell(*grid_, id).button->Interactable()) << id;
    EXPECT_EQ(Cell(*grid_, id).bgImage->GetSprite(), Cell(*grid_, id).bgImageLock) << id;
  }

  // The last level finished: everything passed, nothing current.
  SectionSettings::SetLastLevel(780);
  // A last level of 780 can mean finished or still to play, and this flag tells the two apart:
  // false here leaves no current cell, true further down makes 780 current again.
  game_->playBeforeLastLevel = false;
  grid_->UpdateUI();
  int current = 0, passed = 0;
  for (const Ref<ItemLevel>& c : grid_->listItemLevel) {
    current += c->iconProcessing->ActiveSelf();
    // A cell counts as passed only with both the pass sprite and a button that can be pressed;
    // each true adds one.
    passed += c->bgImage->GetSprite() == c->bgImagePass && c->button->Interactable();
  }
  EXPECT_EQ(current, 0);
  EXPECT_EQ(passed, 780);

  game_->playBeforeLastLevel = true;  // level 780 still to play
  grid_->UpdateCurrentLevel(780);
  EXPECT_TRUE(Cell(*grid_, 780).iconProcessing->ActiveSelf());
  // 0 and 781 lie just outside the valid ids. No check follows: the test only needs both calls to
  // return.
  grid_->UpdateCurrentLevel(0);    // no such cell: nothing
  grid_->UpdateCurrentLevel(781);
}

TEST_F(LevelGrid, DarkLevelsOpenSixThenTensAndSaveTheCount) {
  struct Case { int last, open; };
  // Below 10 the count is a flat 6; from 10 on it is the last level rounded down to a ten, so 19
  // gives 10 and 25 gives 20.
  for (const Case& c : {Case{1, 6}, Case{9, 6}, Case{10, 10}, Case{19, 10}, Case{25, 20}, Case{780, 780}}) {
    EXPECT_EQ(ItemLevel::OpenDarkLevels(c.last), c.open) << c.last;
    SectionSettings::SetLastLevel(c.last);
    // 3 is below the smallest count, 6, so dark level 4 is open in each case and the first locked
    // one is always the count plus one.
    SectionSettings::SetLastDarkLevel(3);
    EXPECT_EQ(ItemLevel::DarkStateFor(3), State::Pass);
    EXPECT_EQ(ItemLevel::DarkStateFor(4), State::Processing);
    EXPECT_EQ(ItemLevel::DarkStateFor(c.open + 1), State::Lock);
    // The test never sets this value itself; it is stored by the calls above, so it is read after
    // them.
    EXPECT_EQ(SectionSettings::MaxDarkLevel(), c.open);
  }
}

TEST_F(LevelGrid, OpensCentredOnTheCurrentLevelOrTheEnd) {
  // Level 400 is far from both ends of the list, so the scroll range does not stop its cell from
  // reaching the middle.
  Progress(400, 400);
  grid_->OnOpen(false);
  RectTransform* view = grid_->scrollRect->ViewRect();
  auto* cell = Cell(*grid_, 400).Object().GetComponent<RectTransform>();
  EXPECT_NEAR(cell->WorldCenter().y, view->WorldCenter().y, 2.0f);
  EXPECT_TRUE(Cell(*grid_, 400).showInUI);
  EXPECT_FALSE(Cell(*grid_, 1).showInUI) << "far above the view: culled";
  EXPECT_FALSE(Cell(*grid_, 780).showInUI);
  EXPECT_FALSE(Cell(*grid_, 1).container->ActiveSelf());

  grid_->OnClose();
  // The progress is still at 400: the argument alone sends the view to the end.
  grid_->OnOpen(true);
  // The filler after level 780 sits in the last row: as far down as the list goes.
  EXPECT_NEAR(grid_->scrollRect->VerticalNormalizedPosition(), 0.0f, 1e-3f);
  EXPECT_TRUE(Cell(*grid_, 780).showInUI);
  EXPECT_TRUE(Cell(*grid_, 780).container->ActiveSelf());
}

TEST_F(LevelGrid, TappingAnOpenCellStartsThatLevel) {
  Progress(5, 5);
  // Switched on first, so that finding it off after the tap shows the tap on a classic cell did
  // it.
  SectionSettings::SetDarkModeEnabled(true);
  grid_->OnOpen(false);
  Cell(*grid_, 6).button->Click();  // locked
  Frames(1);
  EXPECT_EQ(EventCount("level_6_revisit"), 0);
  EXPECT_EQ(game_->currentLevelID, 5);
  Cell(*grid_, 3).button->Click();
  Frames(1);
  EXPECT_EQ(EventCount("level_3_revisit"), 1);
  EXPECT_FALSE(SectionSettings::DarkModeEnabled());
  EXPECT_EQ(game_->currentLevelID, 3);
  ASSERT_TRUE(game_->currentLevelPrefab);
  EXPECT_EQ(game_->currentLevelPrefab->Name(), "lv3");
}

}  // namespace
}  // namespace yoink::testing
