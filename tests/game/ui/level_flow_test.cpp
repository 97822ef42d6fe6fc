// The level flow on the real screens, where the classic and the dark series
// meet: the ten-level skip, the hint button in the dark, leaving the dark
// series for the home screen or the classic page, where the dark page opens,
// and a theme change reaching every cell of a grid built earlier.

#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/flow/level_content.h"
#include "game/hand/hand_hint.h"
#include "game/shop/theme_manager.h"
#include "game/ui/item_level.h"
#include "game/ui/panel_popups.h"
#include "tests/game/ui/screens_fixture.h"

namespace yoink::testing {
namespace {

class LevelFlow : public ScreensFixture {
 protected:
  std::string Title() const { return hud_->levelName ? hud_->levelName->GetText() : std::string(); }
  // The cell whose centre is nearest the centre of its scroll view.
  static int CentredCell(ScrollRect& view, const std::vector<Ref<ItemLevel>>& cells) {
    const float middle = view.ViewRect()->WorldCenter().y;
    int best = 0;
    float bestDistance = 1e9f;
    for (const Ref<ItemLevel>& c : cells) {
      const float d = std::abs(c->Object().GetComponent<RectTransform>()->WorldCenter().y - middle);
      if (d < bestDistance - 0.5f) {
        bestDistance = d;
        best = c->ID;
      }
    }
    return best;
  }
  static int Row(int id) { return (id - 1) / 3; }
  void DarkTutorialDone() { engine_->Preferences()->SetInt(ListLevelWithDarkMode::kTutorialDoneKey, 1); }
};

// The skip, offered one second into the win popup, and then Next: the level ten
// on is the one played, and winning it goes on from there.
TEST_F(LevelFlow, TheTenLevelSkipPlaysTheLevelTenOn) {
  struct Case { int won, plays; } cases[] = {{20, 31}, {775, 780}};
  for (const Case& c : cases) {
    Progress(c.won, c.won);
    game_->LoadLevel(c.won, true);
    win_->OnOpen();
    ui_->SkipLevels();
    Frames(2);
    EXPECT_FALSE(Shown(win_)) << c.won;
    EXPECT_EQ(Title(), "LEVEL " + std::to_string(c.plays)) << "after winning " << c.won;
    EXPECT_EQ(game_->currentLevelID, c.plays);
    EXPECT_EQ(SectionSettings::LastLevel(), c.plays);
    win_->OnOpen();  // the skipped-to level won
    EXPECT_EQ(SectionSettings::CurrentLevel(), std::min(c.plays + 1, 780)) << c.won;
    win_->OnClose();
  }
}

// Dark wins count for no skip offer, and a skip asked for during the dark series
// moves the classic progress on without touching the dark level being played.
TEST_F(LevelFlow, TheDarkSeriesHasNoTenLevelSkip) {
  GameObject* popupObj = engine_->GetScene().CreateObject("SkipLevelsPopup");
  popupObj->AddComponent<SkipLevelsPopup>();
  popupObj->SetActive(false);
  ui_->skipLevelsPopup = popupObj;
  config_->balancingVersion = 1;
  Progress(20, 20);
  game_->succeededLvlsInARow = 4;
  SectionSettings::SetLastLevel(20);
  SectionSettings::SetDarkModeEnabled(true);
  SectionSettings::SetCurrentDarkLevel(5);
  SectionSettings::SetMaxDarkLevel(20);  // twenty dark levels open at classic 20
  game_->LoadLevel(5, true);
  win_->OnOpen();
  Seconds(1.2f);
  EXPECT_FALSE(popupObj->ActiveSelf());
  EXPECT_EQ(game_->succeededLvlsInARow, 4);
  ui_->SkipLevels();
  Frames(2);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 30);
  EXPECT_EQ(SectionSettings::LastLevel(), 30);
  EXPECT_TRUE(SectionSettings::DarkModeEnabled());
  EXPECT_EQ(game_->currentLevelID, 6) << "Next went on to the next dark level";
}

TEST_F(LevelFlow, DarkLevelsHaveTheirHintButtonFromTheFirst) {
  struct Case { bool dark; int id; bool hint; } cases[] = {
      {false, 1, false}, {false, 2, false}, {false, 3, true}, {true, 1, true}, {true, 2, true}};
  for (const Case& c : cases) {
    Progress(40, 40);
    SectionSettings::SetDarkModeEnabled(c.dark);
    SectionSettings::SetCurrentDarkLevel(c.id);
    game_->LoadLevel(c.id, true);
    EXPECT_EQ(ui_->hintObj->ActiveSelf(), c.hint) << (c.dark ? "dark " : "classic ") << c.id;
    EXPECT_EQ(game_->currentLevel->ObjHint && game_->currentLevel->ObjHint->Object().ActiveSelf(), !c.hint)
        << "the free hint path, " << (c.dark ? "dark " : "classic ") << c.id;
  }
}

// After dark level 2, at classic level 7: the home screen's PLAY and the
// classic grid are the classic series again.
TEST_F(LevelFlow, LeavingTheDarkSeriesBringsBackTheClassicLevel) {
  DarkTutorialDone();
  for (bool byHome : {true, false}) {
    Progress(7, 7);
    SectionSettings::SetDarkModeEnabled(true);
    SectionSettings::SetCurrentDarkLevel(2);
    game_->LoadLevel(2, true);
    SectionSettings::SetLastDarkLevel(2);
    SectionSettings::SetCurrentDarkLevel(3);  // dark level 2 won
    if (byHome) {
      home_->OnOpen();
      EXPECT_FALSE(SectionSettings::DarkModeEnabled());
      home_->OnClickBtnPlay();
      Frames(2);
      EXPECT_EQ(Title(), "LEVEL 7");
      EXPECT_EQ(game_->currentLevelID, 7);
      hud_->OnClose();
      grid_->OnOpen(false);
      EXPECT_EQ(Row(CentredCell(*grid_->scrollRect, grid_->listItemLevel)), Row(7));
      grid_->OnClose();
    } else {
      ui_->OpenLevelGrid(false);  // the dark page, the way a dark level's HUD leaves
      ASSERT_TRUE(darkGrid_->darkScrollRect->Object().ActiveSelf());
      darkGrid_->classicBtn->GetComponent<Button>()->Click();
      EXPECT_FALSE(SectionSettings::DarkModeEnabled());
      EXPECT_EQ(game_->currentLevelID, 7);
      darkGrid_->OnClose();
    }
  }
}

// At classic 60 with dark level 3 next, however the dark page is reached.
TEST_F(LevelFlow, TheDarkPageOpensOnTheNextDarkLevel) {
  DarkTutorialDone();
  for (bool fromADarkLevel : {true, false}) {
    Progress(60, 60);
    SectionSettings::SetLastDarkLevel(2);
    SectionSettings::SetCurrentDarkLevel(3);
    SectionSettings::SetDarkModeEnabled(fromADarkLevel);
    if (fromADarkLevel) game_->currentLevelID = 2;
    darkGrid_->OnOpen(false);
    if (!fromADarkLevel) darkGrid_->darkBtn->GetComponent<Button>()->Click();
    ASSERT_TRUE(darkGrid_->darkScrollRect->Object().ActiveSelf());
    EXPECT_TRUE(darkGrid_->listDarkItemLevel[2]->showInUI) << "dark level 3 in view, " << fromADarkLevel;
    EXPECT_FALSE(darkGrid_->listDarkItemLevel[58]->showInUI) << "not the dark cells about 60, " << fromADarkLevel;
    darkGrid_->darkScrollRect->Object().SetActive(false);
    darkGrid_->classicScrollRect->Object().SetActive(true);
    EXPECT_EQ(Row(CentredCell(*darkGrid_->classicScrollRect, darkGrid_->listItemLevel)), Row(60)) << fromADarkLevel;
    darkGrid_->OnClose();
  }
}

TEST_F(LevelFlow, AThemeChangeRestylesEveryCellOfAGridBuiltBefore) {
  Progress(30, 30);
  grid_->OnOpen(false);
  grid_->OnClose();
  GameObject* holder = engine_->GetScene().CreateObject("Themes");
  auto* theme = holder->AddComponent<ThemeManager>();
  auto sprite = [](const char* path) { return Sprite(FindSpriteSource(YOINK_CONTENT_DIR, path, nullptr), path); };
  theme->bgLevelPass = sprite("Sprites/UI/square_green");
  theme->bgLevelProcessing = sprite("Sprites/UI/square_orange");
  theme->bgLevelLock = sprite("Sprites/UI/square_red");
  grid_->OnOpen(false);
  int restyled = 0;
  for (const Ref<ItemLevel>& c : grid_->listItemLevel) {
    const Sprite& want = c->ID < 30 ? theme->bgLevelPass : c->ID == 30 ? theme->bgLevelProcessing : theme->bgLevelLock;
    restyled += c->bgImage->GetSprite() == want;
  }
  EXPECT_EQ(restyled, 780);
}

}  // namespace
}  // namespace yoink::testing
