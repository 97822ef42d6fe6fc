/*
 * Runs the level grid that has a classic and a dark page, and the short tutorial that leads the
 * player from one to the other. Init builds both lists of cells once; OnOpen then centres both
 * pages and ends in one of three ways: the delayed tutorial, the dark page or the classic page.
 * The Open...Panel methods each set the background, buttons and visible scroll view together, so a
 * page switch should go through them rather than through ShowPage alone. A single stored flag,
 * read by TutorialDone, decides whether the dark button is offered and whether the tutorial still
 * has to run.
 */
#include "game/ui/list_level_with_dark_mode.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/dark_mode/dark_mode_tutorial.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/item_level.h"
#include "game/ui/screen_links.h"

#include <algorithm>

namespace yoink {

namespace {
// Numbers on the night-blue dark cells.
constexpr Color kDarkCellText{0.93f, 0.91f, 1.0f, 1.0f};
}  // namespace

void ListLevelWithDarkMode::Describe(TypeBuilder<ListLevelWithDarkMode>& t) {
  // The cell lists, isInit and themeBackground_ are left out because they are filled at run time.
  t.Field("backgroundImage", &ListLevelWithDarkMode::backgroundImage)
      .Field("classicBackgroundSprite", &ListLevelWithDarkMode::classicBackgroundSprite)
      .Field("lockedClassicBackgroundSprite", &ListLevelWithDarkMode::lockedClassicBackgroundSprite)
      .Field("darkBackgroundSprite", &ListLevelWithDarkMode::darkBackgroundSprite)
      .Field("originalScrollviewPos", &ListLevelWithDarkMode::originalScrollviewPos)
      .Field("classicScrollRect", &ListLevelWithDarkMode::classicScrollRect)
      .Field("levelUIContainer", &ListLevelWithDarkMode::levelUIContainer)
      .Field("classicBtn", &ListLevelWithDarkMode::classicBtn)
      .Field("darkScrollRect", &ListLevelWithDarkMode::darkScrollRect)
      .Field("darkLevelUIContainer", &ListLevelWithDarkMode::darkLevelUIContainer)
      .Field("darkBtn", &ListLevelWithDarkMode::darkBtn)
      .Field("blackBackground", &ListLevelWithDarkMode::blackBackground)
      .Field("darkModeTutorial", &ListLevelWithDarkMode::darkModeTutorial)
      .Field("darkBtnTuto", &ListLevelWithDarkMode::darkBtnTuto)
      .Field("handPrefab", &ListLevelWithDarkMode::handPrefab)
      .Field("itemLevelPrefab", &ListLevelWithDarkMode::itemLevelPrefab)
      .Field("itemLevelFakePrefab", &ListLevelWithDarkMode::itemLevelFakePrefab)
      .Field("topPivot", &ListLevelWithDarkMode::topPivot)
      .Field("bottomPivot", &ListLevelWithDarkMode::bottomPivot)
      .Field("container", &ListLevelWithDarkMode::container)
      .Field("height", &ListLevelWithDarkMode::height)
      .Field("darkCellPass", &ListLevelWithDarkMode::darkCellPass)
      .Field("darkCellLock", &ListLevelWithDarkMode::darkCellLock)
      .Field("darkCellProcessing", &ListLevelWithDarkMode::darkCellProcessing)
      .Field("lockedNote", &ListLevelWithDarkMode::lockedNote)
      .Method("OnOpen", &ListLevelWithDarkMode::OnOpen)
      .Method("OnClose", &ListLevelWithDarkMode::OnClose)
      .Method("UpdateCurrentLevel", &ListLevelWithDarkMode::UpdateCurrentLevel)
      .Method("UpdateUI", &ListLevelWithDarkMode::UpdateUI)
      .Method("OnChangeValue", &ListLevelWithDarkMode::OnChangeValue)
      .Method("OnDarkChangeValue", &ListLevelWithDarkMode::OnDarkChangeValue)
      .Method("OnClickBackToHome", &ListLevelWithDarkMode::OnClickBackToHome)
      .Method("GetOriginalPos", &ListLevelWithDarkMode::GetOriginalPos)
      .Method("ChangeScrollViewSizeForIphoneX", &ListLevelWithDarkMode::ChangeScrollViewSizeForIphoneX)
      .Method("OpenDarkLevelPanel", &ListLevelWithDarkMode::OpenDarkLevelPanel)
      .Method("OpenClassicLevelPanel", &ListLevelWithDarkMode::OpenClassicLevelPanel)
      .Method("OpenDarkModeTutorial", &ListLevelWithDarkMode::OpenDarkModeTutorial)
      .Method("CloseDarkModeTutorial", &ListLevelWithDarkMode::CloseDarkModeTutorial)
      .Method("OpenSecondDarkTutorial", &ListLevelWithDarkMode::OpenSecondDarkTutorial);
}

// False when no store is bound or the key was never written; only the value 1 counts as done.
bool ListLevelWithDarkMode::TutorialDone() {
  PreferenceStore* prefs = SectionSettings::BoundStore();
  return prefs && prefs->GetInt(kTutorialDoneKey, 0) == 1;
}

void ListLevelWithDarkMode::Init() {
  if (isInit) return;
  if (!itemLevelPrefab || !levelUIContainer || !darkLevelUIContainer) {
    GetEngine().GetLog().Error(
        "ListLevelWithDarkMode \"{}\": itemLevelPrefab, levelUIContainer and darkLevelUIContainer must be set",
        Object().Name());
    // Nothing has been built yet and isInit is still false, so a later opening can try again.
    return;
  }
  if (auto* r = itemLevelPrefab->GetComponent<RectTransform>()) height = r->SizeDelta().y;
  listItemLevel = level_grid::MakeCells(*this, *itemLevelPrefab, levelUIContainer->Object(), false);
  listDarkItemLevel = level_grid::MakeCells(*this, *itemLevelPrefab, darkLevelUIContainer->Object(), true);
  // These pictures stay in place afterwards, because ItemLevel::Apply skips the theme for dark
  // cells. The entries need no null check here: MakeCells has just added them, and only for copies
  // that have an ItemLevel.
  for (const Ref<ItemLevel>& cell : listDarkItemLevel) {
    if (darkCellPass) cell->bgImagePass = darkCellPass;
    if (darkCellLock) cell->bgImageLock = darkCellLock;
    if (darkCellProcessing) cell->bgImageProcessing = darkCellProcessing;
    if (cell->idText) cell->idText->SetColor(kDarkCellText);
  }
  // One filler after each list gives scrollToLast a child to centre on at index TotalLevel.
  level_grid::AddFillers(*this, itemLevelFakePrefab.Get(), levelUIContainer->Object(), 1);
  level_grid::AddFillers(*this, itemLevelFakePrefab.Get(), darkLevelUIContainer->Object(), 1);
  isInit = true;
  // MakeCells drew the dark cells with the template's pictures, before the loop above replaced
  // them, so they have to be drawn again.
  UpdateUI();
}

void ListLevelWithDarkMode::UpdateUI() {
  for (const auto* list : {&listItemLevel, &listDarkItemLevel})
    for (const Ref<ItemLevel>& cell : *list)
      if (cell) cell->UpdateUI();
}

void ListLevelWithDarkMode::OnOpen(bool scrollToLast) {
  (container ? container.Get() : &Object())->SetActive(true);
  if (!Object().ActiveInHierarchy()) Object().SetActive(true);
  OrvelAnalytics::NewDesignEvent("level_menu_open", 0);
  for (ScrollRect* view : {classicScrollRect.Get(), darkScrollRect.Get()})
    if (view) view->GetTransform().SetLocalPosition(originalScrollviewPos);
  // The classic page keeps the chosen theme's background unless a sprite is set.
  if (backgroundImage && backgroundImage->GetSprite() != darkBackgroundSprite) themeBackground_ = backgroundImage->GetSprite();
  // Taken before Init, which sets isInit.
  const bool firstBuild = !isInit;
  Init();
  // Both pages are laid out and centred, whichever of them shows.
  ShowPage(false);
  // ShowPage has just switched this view off, so it is turned back on for the centring below. The
  // panel or tutorial branch at the end leaves only one page showing.
  if (darkScrollRect) darkScrollRect->Object().SetActive(true);
  if (!firstBuild) UpdateUI();  // a first build has just drawn every cell
  screens::SetPlayState(false);
  GameController* gc = GameController::instance;
  // In the dark series the level number is a dark one: the classic page keeps
  // the classic current level, and the dark page opens on the next dark level
  // to pass.
  const int classic = SectionSettings::DarkModeEnabled() || !gc ? SectionSettings::CurrentLevel() : gc->currentLevelID;
  // LastDarkLevel 0 gives 1 and 8 gives 9; with 780 levels all passed, 781 is brought back to 780.
  // std::clamp needs TotalLevel to be at least 1.
  const int nextDark = std::clamp(SectionSettings::LastDarkLevel() + 1, 1, SectionSettings::TotalLevel());
  const int last = SectionSettings::TotalLevel();
  // Child indices start at 0, hence the minus one for a level number; last is used as it is and
  // lands on the filler behind the final cell.
  level_grid::CenterOnChild(classicScrollRect.Get(), levelUIContainer.Get(), scrollToLast ? last : classic - 1);
  level_grid::CenterOnChild(darkScrollRect.Get(), darkLevelUIContainer.Get(), scrollToLast ? last : nextDark - 1);
  // Culls the classic page only. The dark page gets its pass in OpenDarkLevelPanel, when it is
  // shown.
  OnChangeValue();

  // The tutorial is for a player who has come far enough, has not seen the dark page and is not in
  // the dark series now. It starts from the classic page after a second, and the return keeps the
  // panel methods from setting up the page in the meantime.
  if (!TutorialDone() && SectionSettings::LastLevel() >= kTutorialLevel && !SectionSettings::DarkModeEnabled()) {
    ShowPage(false);
    Invoke("OpenDarkModeTutorial", 1.0f);
    return;
  }
  // Clears an overlay that an earlier opening may have left on, since closing the grid does not
  // hide it.
  CloseDarkModeTutorial();
  if (SectionSettings::DarkModeEnabled()) OpenDarkLevelPanel();
  else OpenClassicLevelPanel();
}

void ListLevelWithDarkMode::OnClose() {
  // Both delayed steps are dropped so that neither shows its tutorial after the grid has closed.
  // The strings must match those passed to Invoke.
  CancelInvoke("OpenDarkModeTutorial");
  CancelInvoke("OpenSecondDarkTutorial");
  (container ? container.Get() : &Object())->SetActive(false);
}

void ListLevelWithDarkMode::UpdateCurrentLevel(int id) {
  // Cells lie in level order, so level 12 is at index 11. The test for id >= 1 comes first because
  // 0 or a negative id would turn into a huge index once cast. Dark cells are not touched here;
  // they are redrawn at the next opening.
  if (id >= 1 && size_t(id) <= listItemLevel.size() && listItemLevel[size_t(id - 1)])
    listItemLevel[size_t(id - 1)]->UpdateUI();
}

void ListLevelWithDarkMode::OnChangeValue() {
  if (topPivot && bottomPivot) classicBand_.Cull(listItemLevel, *topPivot, *bottomPivot);
}

// The dark page needs its own CellBand. Both lists normally have the same length, and a band
// renews its cached rectangles only when the count changes, so a shared one would go on measuring
// the classic cells.
void ListLevelWithDarkMode::OnDarkChangeValue() {
  if (topPivot && bottomPivot) darkBand_.Cull(listDarkItemLevel, *topPivot, *bottomPivot);
}

void ListLevelWithDarkMode::OnClickBackToHome() {
  Ref<ListLevelWithDarkMode> self(this);
  level_grid::BackToHome(*this, [self] {
    if (self) self->OnClose();
  });
}

void ListLevelWithDarkMode::GetOriginalPos() {
  if (classicScrollRect) originalScrollviewPos = classicScrollRect->GetTransform().LocalPosition();
}

void ListLevelWithDarkMode::ChangeScrollViewSizeForIphoneX(float bottomSize) {
  for (ScrollRect* view : {classicScrollRect.Get(), darkScrollRect.Get()})
    if (auto* rect = view ? view->Object().GetComponent<RectTransform>() : nullptr)
      rect->SetOffsetMin({rect->OffsetMin().x, bottomSize});
}

// Switches the scroll views only; background, buttons and culling are left to the caller.
void ListLevelWithDarkMode::ShowPage(bool dark) {
  if (classicScrollRect) classicScrollRect->Object().SetActive(!dark);
  if (darkScrollRect) darkScrollRect->Object().SetActive(dark);
}

// Falls back on the picture OnOpen remembered. OnOpen skips the dark sprite when remembering, or
// the classic page could come back with the night background.
Sprite ListLevelWithDarkMode::ClassicBackground(bool locked) const {
  const Sprite& chosen = locked ? lockedClassicBackgroundSprite : classicBackgroundSprite;
  return chosen ? chosen : themeBackground_;
}

void ListLevelWithDarkMode::OpenClassicLevelPanel() {
  // The classic page is outside the dark series.
  if (GameController::instance) GameController::instance->LeaveDarkMode();
  // The dark button and the locked note are opposites: until the tutorial flag is set the player
  // sees the note and the locked background, afterwards the button.
  const bool done = TutorialDone();
  if (backgroundImage) backgroundImage->SetSprite(ClassicBackground(!done));
  screens::Show(darkBtn, done);
  screens::Show(lockedNote, !done);
  ShowPage(false);
  screens::Show(classicBtn, false);
  // The page may have been off while its cells were last culled, so the band is applied again now
  // that it shows.
  OnChangeValue();
}

// Showing this page does not turn dark mode on; that happens when a dark cell is tapped, in
// ItemLevel::OnLevelButtonClick. Leaving for the classic page does call LeaveDarkMode.
void ListLevelWithDarkMode::OpenDarkLevelPanel() {
  if (backgroundImage) backgroundImage->SetSprite(darkBackgroundSprite);
  screens::Show(lockedNote, false);
  ShowPage(true);
  screens::Show(classicBtn, true);
  screens::Show(darkBtn, false);
  OnDarkChangeValue();
  // Taken once, on the first visit after reaching kTutorialLevel: the flag written below makes
  // TutorialDone true for later visits. Without a bound store the flag cannot be kept, and the
  // hand is scheduled again each time.
  if (SectionSettings::LastLevel() >= kTutorialLevel && !TutorialDone()) {
    // Done as soon as the dark page is reached, even if the player taps a
    // level before the pointing hand comes.
    if (PreferenceStore* prefs = SectionSettings::BoundStore()) prefs->SetInt(kTutorialDoneKey, 1);
    CloseDarkModeTutorial();
    Invoke("OpenSecondDarkTutorial", 0.5f);
  }
}

void ListLevelWithDarkMode::OpenDarkModeTutorial() {
  // Uses the unlocked background although the flag is not set yet, because the player has already
  // reached the level that opens the dark page.
  if (backgroundImage) backgroundImage->SetSprite(ClassicBackground(false));
  screens::Show(lockedNote, false);
  ShowPage(false);
  screens::Show(blackBackground ? &blackBackground->Object() : nullptr, true);
  screens::Show(darkBtnTuto, true);
  if (!darkModeTutorial) {
    GetEngine().GetLog().Error("ListLevelWithDarkMode \"{}\": no darkModeTutorial to show", Object().Name());
    return;
  }
  // The object is switched on before ActivateFade is called on it, and the black background it is
  // given is already showing.
  darkModeTutorial->Object().SetActive(true);
  screens::Show(darkModeTutorial->skeletonAnimation, false);  // it shows once the page has dimmed
  darkModeTutorial->ActivateFade(true, blackBackground.Get());
}

// Can be called with no tutorial showing, as OnOpen does. The conditionals pass null for a missing
// reference instead of calling Object() through it.
void ListLevelWithDarkMode::CloseDarkModeTutorial() {
  screens::Show(blackBackground ? &blackBackground->Object() : nullptr, false);
  screens::Show(darkBtnTuto, false);
  screens::Show(darkModeTutorial ? &darkModeTutorial->Object() : nullptr, false);
}

void ListLevelWithDarkMode::OpenSecondDarkTutorial() {
  // OpenDarkLevelPanel has normally written this already. Writing the same value again covers a
  // direct call, and it comes before the early return, so a missing hand does not bring the
  // tutorial back.
  if (PreferenceStore* prefs = SectionSettings::BoundStore()) prefs->SetInt(kTutorialDoneKey, 1);
  ItemLevel* first = listDarkItemLevel.empty() ? nullptr : listDarkItemLevel.front().Get();
  if (!first || !handPrefab) return;
  // Under the cell's container the hand is switched off with the rest of the content when the cell
  // scrolls out of the band.
  GameObject* parent = first->container ? first->container.Get() : &first->Object();
  GameObject* hand = GetScene().Instantiate(*handPrefab, parent);
  hand->SetName("HandTuto");
  hand->SetActive(true);
  // Gives the cell its hand so that tapping level 1 can hide it through DisableHandTuto.
  first->SetHandTuto(hand);
}

}  // namespace yoink
