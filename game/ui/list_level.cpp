/*
 * Runs the classic level grid: the first opening builds the cells, and later ones redraw them in
 * place. OnOpen sets the order the rest relies on: activate the objects, leave the dark series,
 * build or redraw, centre the view, then cull once for the position reached. After that
 * OnChangeValue repeats the culling as the view scrolls. Closing only deactivates the root, so the
 * cells and isInit survive until the next opening.
 */
#include "game/ui/list_level.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/home.h"
#include "game/ui/item_level.h"
#include "game/ui/level_grid_cells.h"
#include "game/ui/screen_links.h"
#include "game/ui/scroll_rect_extension.h"
#include "game/ui/ui_controller.h"

namespace yoink {

void ListLevel::Describe(TypeBuilder<ListLevel>& t) {
  // listItemLevel, isInit and crossAdsSelectLevel are left out because Init fills them at run
  // time.
  t.Field("scrollRect", &ListLevel::scrollRect)
      .Field("levelUIContainer", &ListLevel::levelUIContainer)
      .Field("itemLevelPrefab", &ListLevel::itemLevelPrefab)
      .Field("itemLevelFakePrefab", &ListLevel::itemLevelFakePrefab)
      .Field("crossAdsPrefab", &ListLevel::crossAdsPrefab)
      .Field("topPivot", &ListLevel::topPivot)
      .Field("bottomPivot", &ListLevel::bottomPivot)
      .Field("container", &ListLevel::container)
      .Field("originalScrollviewPos", &ListLevel::originalScrollviewPos)
      .Field("height", &ListLevel::height)
      .Method("OnOpen", &ListLevel::OnOpen)
      .Method("OnClose", &ListLevel::OnClose)
      .Method("UpdateCurrentLevel", &ListLevel::UpdateCurrentLevel)
      .Method("UpdateUI", &ListLevel::UpdateUI)
      .Method("OnChangeValue", &ListLevel::OnChangeValue)
      .Method("OnClickBackToHome", &ListLevel::OnClickBackToHome)
      .Method("OnClickDarkMode", &ListLevel::OnClickDarkMode)
      .Method("GetOriginalPos", &ListLevel::GetOriginalPos)
      .Method("ChangeScrollViewSizeForIphoneX", &ListLevel::ChangeScrollViewSizeForIphoneX);
}

void ListLevel::Init() {
  if (isInit) return;
  if (!itemLevelPrefab || !levelUIContainer) {
    GetEngine().GetLog().Error("ListLevel \"{}\": itemLevelPrefab and levelUIContainer must be set", Object().Name());
    // isInit stays false here, so the next opening tries the build again.
    return;
  }
  if (auto* r = itemLevelPrefab->GetComponent<RectTransform>()) height = r->SizeDelta().y;
  GameObject& parent = levelUIContainer->Object();
  listItemLevel = level_grid::MakeCells(*this, *itemLevelPrefab, parent, false);
  // Fillers complete the last row (one whole filler row when it is already full).
  const int r = SectionSettings::TotalLevel() % 3;
  // 780 levels leave remainder 0 and get one filler; remainder 1 gets three and remainder 2 gets
  // two. There is at least one in each case, which gives OnOpen's scrollToLast a child just past
  // the last level.
  level_grid::AddFillers(*this, itemLevelFakePrefab.Get(), parent, r == 0 ? 1 : 4 - r);
  if (crossAdsPrefab) {
    GameObject* ads = GetScene().Instantiate(*crossAdsPrefab, container ? container.Get() : &Object());
    ads->SetActive(true);
    crossAdsSelectLevel = ads;
  }
  isInit = true;
  UpdateUI();
}

void ListLevel::UpdateUI() {
  for (const Ref<ItemLevel>& item : listItemLevel)
    if (item) item->UpdateUI();
}

void ListLevel::OnOpen(bool scrollToLast) {
  GameObject* root = container ? container.Get() : &Object();
  root->SetActive(true);
  if (!Object().ActiveInHierarchy()) Object().SetActive(true);
  OrvelAnalytics::NewDesignEvent("level_menu_open", 0);
  if (scrollRect) scrollRect->GetTransform().SetLocalPosition(originalScrollviewPos);
  // This grid has classic levels only: it is outside the dark series.
  if (GameController::instance) GameController::instance->LeaveDarkMode();
  // Read before Init, which sets isInit and would hide the difference.
  const bool firstBuild = !isInit;
  Init();
  // The cells take the current theme's look at every opening (a first build has
  // just drawn them all).
  if (!firstBuild) UpdateUI();
  screens::SetPlayState(false);
  // CenterOnChild counts from 0, so level 12 is index 11, while TotalLevel itself is the first
  // filler after the cells. Without a controller the view goes to the first level.
  const int index = scrollToLast ? SectionSettings::TotalLevel()
                                 : (GameController::instance ? GameController::instance->currentLevelID - 1 : 0);
  level_grid::CenterOnChild(scrollRect.Get(), levelUIContainer.Get(), index);
  // Culls for the opening position at once, without waiting for a scroll event.
  OnChangeValue();
}

void ListLevel::OnClose() { (container ? container.Get() : &Object())->SetActive(false); }

// Redraws one cell per call. When the highest open level moves from 12 to 13, both cells change
// their look, so each needs its own call.
void ListLevel::UpdateCurrentLevel(int id) {
  for (const Ref<ItemLevel>& item : listItemLevel)
    if (item && item->ID == id) {
      item->UpdateUI();
      return;
    }
}

void ListLevel::OnChangeValue() {
  if (topPivot && bottomPivot) band_.Cull(listItemLevel, *topPivot, *bottomPivot);
}

void ListLevel::OnClickBackToHome() {
  // The close step runs later, during the fade, so it holds a Ref rather than a bare this.
  Ref<ListLevel> self(this);
  level_grid::BackToHome(*this, [self] {
    if (self) self->OnClose();
  });
}

void ListLevel::OnClickDarkMode() {
  if (UIController::instance) UIController::instance->OpenDarkLevelGrid();
}

// Stores the position that OnOpen puts back each time, so call it while the view is at its resting
// place.
void ListLevel::GetOriginalPos() {
  if (scrollRect) originalScrollviewPos = scrollRect->GetTransform().LocalPosition();
}

void ListLevel::ChangeScrollViewSizeForIphoneX(float bottomSize) {
  if (!scrollRect) return;
  auto* rect = scrollRect->Object().GetComponent<RectTransform>();
  if (!rect) return;
  // The x offset is passed back unchanged, so only the bottom one is replaced.
  rect->SetOffsetMin({rect->OffsetMin().x, bottomSize});
}

}  // namespace yoink
