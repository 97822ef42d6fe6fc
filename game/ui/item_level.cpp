/*
 * Draws one numbered cell of a level grid from the saved progress and starts its level when
 * tapped. Init and UpdateUI both lead to Apply, which turns a state worked out afresh by StateFor
 * or DarkStateFor into the background picture, the marker and the button's tappable state. Since
 * that state is not kept, a cell goes on showing old progress until it is redrawn. A tap does its
 * work inside the screen fade: section settings first, then music, play screen and level, with the
 * grids closed last.
 */
#include "game/ui/item_level.h"

#include "game/shop/theme_manager.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/ui/game_play.h"
#include "game/ui/list_level.h"
#include "game/ui/screen_links.h"
#include "game/ui/ui_controller.h"

#include <string>

namespace yoink {

void ItemLevel::Describe(TypeBuilder<ItemLevel>& t) {
  t.Field("isDark", &ItemLevel::isDark)
      .Field("ID", &ItemLevel::ID)
      .Field("button", &ItemLevel::button)
      .Field("idText", &ItemLevel::idText)
      .Field("bgImage", &ItemLevel::bgImage)
      .Field("iconProcessing", &ItemLevel::iconProcessing)
      .Field("container", &ItemLevel::container)
      .Field("handTuto", &ItemLevel::handTuto)
      .Field("showInUI", &ItemLevel::showInUI)
      .Field("bgImagePass", &ItemLevel::bgImagePass)
      .Field("bgImageLock", &ItemLevel::bgImageLock)
      .Field("bgImageProcessing", &ItemLevel::bgImageProcessing)
      .Method("Init", &ItemLevel::Init)
      .Method("UpdateUI", &ItemLevel::UpdateUI)
      .Method("DisableHandTuto", &ItemLevel::DisableHandTuto)
      .Method("OnLevelButtonClick", &ItemLevel::OnLevelButtonClick);
}

// Integer division drops the units: 27 / 10 * 10 gives 20, and 10 stays 10. Levels 1 to 9 would
// come out as 0, so they get 6 instead.
int ItemLevel::OpenDarkLevels(int lastLevel) { return lastLevel <= 9 ? 6 : lastLevel / 10 * 10; }

ItemLevel::CellState ItemLevel::StateFor(int id) {
  const int last = SectionSettings::LastLevel();
  if (id > last) return CellState::Lock;
  if (id < last) return CellState::Pass;
  // The last level, finished: nothing is left to play, so nothing is current.
  const bool finishedAll = last == SectionSettings::TotalLevel() && GameController::instance &&
                           !GameController::instance->playBeforeLastLevel;
  return finishedAll ? CellState::Pass : CellState::Processing;
}

ItemLevel::CellState ItemLevel::DarkStateFor(int id) {
  const int open = OpenDarkLevels(SectionSettings::LastLevel());
  // Drawing a dark cell also writes the open count back to SectionSettings, so this function is
  // not a pure query.
  SectionSettings::SetMaxDarkLevel(open);
  if (id > open) return CellState::Lock;
  // With LastLevel 27 and LastDarkLevel 8, open is 20: cells 1 to 8 are Pass, 9 to 20 are
  // Processing and 21 onwards are Lock. Unlike classic cells, several dark ones can be current at
  // once.
  return id <= SectionSettings::LastDarkLevel() ? CellState::Pass : CellState::Processing;
}

void ItemLevel::Init(int id) {
  ID = id;
  if (idText) idText->SetText(std::to_string(id));
  // Set without touching the container, so that the first HideByOptimize on a new cell gets past
  // its guard.
  showInUI = true;
  UpdateUI();
}

void ItemLevel::UpdateUI() {
  if (isDark) UpdateDarkItem();
  else UpdateItem();
}

void ItemLevel::UpdateItem() { Apply(StateFor(ID)); }
void ItemLevel::UpdateDarkItem() { Apply(DarkStateFor(ID)); }

void ItemLevel::Apply(CellState s) {
  // The chosen theme restyles the classic cells; without a theme the prefab's
  // pictures stay, and dark cells keep their night look.
  if (ThemeManager* theme = isDark ? nullptr : ThemeManager::instance) {
    // The theme's pictures overwrite the cell's own fields, so where a theme lacks one, the cell
    // keeps the picture it held before.
    if (theme->bgLevelPass) bgImagePass = theme->bgLevelPass;
    if (theme->bgLevelLock) bgImageLock = theme->bgLevelLock;
    if (theme->bgLevelProcessing) bgImageProcessing = theme->bgLevelProcessing;
  }
  screens::Show(iconProcessing, false);
  if (bgImage) bgImage->SetSprite(s == CellState::Pass ? bgImagePass : s == CellState::Lock ? bgImageLock : bgImageProcessing);
  if (s == CellState::Processing) screens::Show(iconProcessing, true);
  if (button) button->SetInteractable(s != CellState::Lock);
}

void ItemLevel::ShowByOptimize() {
  if (showInUI) return;
  showInUI = true;
  screens::Show(container, true);
}

void ItemLevel::HideByOptimize() {
  if (!showInUI) return;
  showInUI = false;
  screens::Show(container, false);
}

RectTransform* ItemLevel::GetContainer() const { return container ? container->GetComponent<RectTransform>() : nullptr; }

void ItemLevel::SetHandTuto(GameObject* pointingHand) { handTuto = pointingHand; }

void ItemLevel::DisableHandTuto() { screens::Show(handTuto, false); }

void ItemLevel::OnLevelButtonClick() {
  OrvelAnalytics::NewDesignEvent("level_" + std::to_string(ID) + "_revisit", 0);
  if (SoundManager::instance) SoundManager::instance->PlayChoiceLevel();
  // The fade runs the callback later, when this cell may be gone; the Ref then tests false and
  // nothing is loaded.
  Ref<ItemLevel> self(this);
  screens::Fade(*this, [self] {
    if (!self) return;
    // Written for classic cells too, so that tapping one turns dark mode off before its level
    // loads.
    SectionSettings::SetDarkModeEnabled(self->isDark);
    if (self->isDark) SectionSettings::SetCurrentDarkLevel(self->ID);
    if (self->ID == 1) self->DisableHandTuto();
    screens::PlayMusic(&SoundManager::listMusicGamePlay);
    UIController* ui = UIController::instance;
    if (ui && ui->gamePlay) ui->gamePlay->OnOpen();
    if (GameController::instance) GameController::instance->LoadLevel(self->ID, true);
    if (ui) ui->CloseLevelGrids();
  });
}

}  // namespace yoink
