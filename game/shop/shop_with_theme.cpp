/*
 * Runs the shop screen: it loads the catalogues, builds a grid of slots for hands and one for
 * themes, and keeps them in step with the saved ownership. Awake fills the lists, and the first
 * OnOpen builds the grids through Init; later openings only refresh them. A slot's ID is its index
 * in the catalogue list, which is how slots, catalogue items and saved flags find each other.
 * Unlocks write SectionSettings and then redraw the one slot concerned. Scrolling calls
 * OnChangeValue, which hides the hand slots outside the visible band.
 */
#include "game/shop/shop_with_theme.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/shop/shop_item.h"
#include "game/ui/game_play.h"
#include "game/ui/home.h"
#include "game/ui/screen_links.h"
#include "game/ui/scroll_rect_extension.h"
#include "game/ui/ui_controller.h"

#include <string>

namespace yoink {

namespace {

// Tint of the video sign while no rewarded video is ready. ShopItem's GrayRVIcon has its own copy
// of this value, so change both together.
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Returns the lower edge in x and the upper edge in y, the order OnChangeValue relies on.
glm::vec2 WorldYRange(const RectTransform& r) {
  const auto c = r.WorldCorners();
  return {c[0].y, c[1].y};
}

// Scrolls a panel back to its first slot. The slots need their final positions by then, so callers
// force the layout first.
void CenterOnFirst(ScrollRect* view, const std::vector<Ref<ShopItem>>& slots) {
  if (!view || slots.empty() || !slots.front()) return;
  if (auto* rect = slots.front()->Object().GetComponent<RectTransform>()) ScrollRectExtension::CenterOnItem(*view, *rect);
}

void ForceLayout(RectTransform* container) {
  if (container) LayoutRebuilder::ForceRebuild(*container);
}

}  // namespace

void ShopWithTheme::Describe(TypeBuilder<ShopWithTheme>& t) {
  t.Field("handScrollRect", &ShopWithTheme::handScrollRect)
      .Field("handShopUIContainer", &ShopWithTheme::handShopUIContainer)
      .Field("handCategoryBtn", &ShopWithTheme::handCategoryBtn)
      .Field("handCategoryBtnSelectedSprite", &ShopWithTheme::handCategoryBtnSelectedSprite)
      .Field("handCategoryBtnUnselectedSprite", &ShopWithTheme::handCategoryBtnUnselectedSprite)
      .Field("themeScrollRect", &ShopWithTheme::themeScrollRect)
      .Field("themeShopUIContainer", &ShopWithTheme::themeShopUIContainer)
      .Field("themeCategoryBtn", &ShopWithTheme::themeCategoryBtn)
      .Field("themeCategoryBtnSelectedSprite", &ShopWithTheme::themeCategoryBtnSelectedSprite)
      .Field("themeCategoryBtnUnselectedSprite", &ShopWithTheme::themeCategoryBtnUnselectedSprite)
      .Field("itemTemplate", &ShopWithTheme::itemTemplate)
      .Field("placeholderTemplate", &ShopWithTheme::placeholderTemplate)
      .Field("topPivot", &ShopWithTheme::topPivot)
      .Field("bottomPivot", &ShopWithTheme::bottomPivot)
      .Field("container", &ShopWithTheme::container)
      .Field("isInit", &ShopWithTheme::isInit)
      .Field("height", &ShopWithTheme::height)
      .Field("handCatalogue", &ShopWithTheme::handCatalogue)
      .Field("themeCatalogue", &ShopWithTheme::themeCatalogue)
      .Method("OnOpen", &ShopWithTheme::OnOpen)
      .Method("OnClose", &ShopWithTheme::OnClose)
      .Method("OnClickBackToHome", &ShopWithTheme::OnClickBackToHome)
      .Method("OnClickHandCategory", &ShopWithTheme::OnClickHandCategory)
      .Method("OnClickThemeCategory", &ShopWithTheme::OnClickThemeCategory)
      .Method("OnChangeValue", &ShopWithTheme::OnChangeValue);
}

// Null when there is no UI controller, when it has no shop object, or when that object lacks this
// component; callers must check.
ShopWithTheme* ShopWithTheme::Find() {
  UIController* ui = UIController::instance;
  if (!ui || !ui->shopWithTheme) return nullptr;
  return ui->shopWithTheme->GetComponent<ShopWithTheme>();
}

void ShopWithTheme::Awake() {
  const std::string& dir = GetEngine().GetResources().ContentDir();
  Log& log = GetEngine().GetLog();
  // A list that already has items is kept, and an empty catalogue path means there is nothing to
  // load.
  if (handList.empty() && !handCatalogue.empty()) handList = LoadHandCatalogue(dir, handCatalogue, log);
  if (themeList.empty() && !themeCatalogue.empty()) themeList = LoadThemeCatalogue(dir, themeCatalogue, log);
}

// Restores the rule that an item's ID equals its index. Slots are numbered from 0 in the same
// order, so slot 4 belongs to item 4.
void ShopWithTheme::RenumberItems() {
  for (size_t i = 0; i < handList.size(); ++i) handList[i].ID = static_cast<int32_t>(i);
  for (size_t i = 0; i < themeList.size(); ++i) themeList[i].ID = static_cast<int32_t>(i);
}

// Returns a pointer into handList, which stays good only until the list is resized. An id below 0
// or past the end gives null.
HandItem* ShopWithTheme::GetHand(int32_t id) {
  RenumberItems();
  for (HandItem& h : handList)
    if (h.ID == id) return &h;
  return nullptr;
}

ThemeItem* ShopWithTheme::GetTheme(int32_t id) {
  RenumberItems();
  for (ThemeItem& t : themeList)
    if (t.ID == id) return &t;
  return nullptr;
}

// Draws one item among those whose catalogue flag unlocked is false. That flag is separate from
// the saved ownership in SectionSettings.
template <typename Item>
Item* ShopWithTheme::PickFrom(std::vector<Item>& list) {
  RenumberItems();
  std::vector<Item*> candidates;
  for (Item& item : list)
    if (!item.unlocked) candidates.push_back(&item);
  // Leaves before the random draw, which would otherwise be asked for an index into an empty list.
  if (candidates.empty()) return nullptr;
  return candidates[size_t(GetEngine().GetRandom().Range(0, int(candidates.size())))];
}

HandItem* ShopWithTheme::PickRandomHand() { return PickFrom(handList); }

// Saves the new skin as owned without selecting it. If the grid has not been built yet,
// UpdateContent finds no slot and does nothing; the slot reads the saved flag when Init makes it.
HandItem* ShopWithTheme::UnlockRandomUnlockableHand() {
  HandItem* hand = PickRandomHand();
  if (!hand) return nullptr;
  SectionSettings::SetHandSkinAcquired(hand->ID, true);
  UpdateContent(hand->ID, ItemType::NORMAL_SKIN);
  OrvelAnalytics::NewDesignEvent("VIPSub:UnlockSkin:" + std::to_string(hand->ID), 0);
  return hand;
}

// Same steps as for hands: save first, then redraw, because the slot draws itself from the saved
// flag.
ThemeItem* ShopWithTheme::UnlockRandomUnlockableTheme() {
  ThemeItem* theme = PickFrom(themeList);
  if (!theme) return nullptr;
  SectionSettings::SetThemeAcquired(theme->ID, true);
  UpdateContent(theme->ID, ItemType::THEME);
  OrvelAnalytics::NewDesignEvent("VIPSub:UnlockTheme:" + std::to_string(theme->ID), 0);
  return theme;
}

// IDs are unique only within one grid, so the type picks which list to search. The first match
// ends the search, and an unknown id is ignored.
void ShopWithTheme::UpdateContent(int32_t id, ItemType itemType) {
  const auto& slots = itemType == ItemType::THEME ? listThemeItemSlots : listHandItemSlots;
  for (const Ref<ShopItem>& slot : slots)
    if (slot && slot->ID == id) {
      slot->UpdateUI();
      return;
    }
}

// Makes one slot for each catalogue index from 0 to count - 1 under parent and appends them to
// slots. It does not clear what is there, so a second call would double the grid; Init's isInit
// check prevents that.
void ShopWithTheme::BuildGrid(RectTransform* parent, int count, ItemType type, std::vector<Ref<ShopItem>>& slots) {
  Log& log = GetEngine().GetLog();
  if (!parent || !itemTemplate) {
    log.Error("ShopWithTheme \"{}\": itemTemplate and the {} grid container must be set", Object().Name(),
              type == ItemType::THEME ? "theme" : "hand");
    return;
  }
  Scene& scene = GetScene();
  for (int id = 0; id < count; ++id) {
    GameObject* obj = scene.Instantiate(*itemTemplate, &parent->Object());
    obj->SetName((type == ItemType::THEME ? "Theme" : "Hand") + std::to_string(id));
    // Makes the copy visible whatever state the template itself is kept in.
    obj->SetActive(true);
    ShopItem* slot = obj->GetComponent<ShopItem>();
    // Every copy comes from the same template, so the rest would fail too: the useless copy is
    // destroyed and the grid stops here.
    if (!slot) {
      log.Error("ShopWithTheme \"{}\".itemTemplate \"{}\": no ShopItem on it", Object().Name(), itemTemplate->Name());
      scene.Destroy(obj);
      return;
    }
    // Must come before Init, which looks up the slot's picture through this link.
    slot->shop = this;
    slot->Init(id, type);
    slots.emplace_back(slot);
  }
  // Placeholders complete the last row of three, then one more follows.
  const int r = count % 3;
  // Examples: 7 items give r = 1 and 3 placeholders, 8 give r = 2 and 2, and 9 give r = 0 and 1.
  // All three end at 10 cells, which is three full rows and one more cell.
  const int placeholders = r == 0 ? 1 : 4 - r;
  if (!placeholderTemplate) return;
  for (int i = 0; i < placeholders; ++i) {
    GameObject* obj = scene.Instantiate(*placeholderTemplate, &parent->Object());
    obj->SetName("Placeholder" + std::to_string(i));
    obj->SetActive(true);
  }
}

// Builds the grids once; isInit turns later calls into no-ops. The catalogues must be loaded by
// then, since the list sizes fix the number of slots.
void ShopWithTheme::Init() {
  if (isInit) return;
  RenumberItems();
  if (itemTemplate)
    if (auto* r = itemTemplate->GetComponent<RectTransform>()) height = r->SizeDelta().y;
  BuildGrid(handShopUIContainer, int(handList.size()), ItemType::NORMAL_SKIN, listHandItemSlots);
  BuildGrid(themeShopUIContainer, int(themeList.size()), ItemType::THEME, listThemeItemSlots);
  // First visit ever: item 0 of each list is given to the player and selected. The slots were
  // already drawn by BuildGrid, so the panel updates below are needed to show this.
  if (!SectionSettings::ShopVisited()) {
    SectionSettings::SetShopVisited(true);
    // Setting unlocked in memory also takes item 0 out of PickFrom's draw.
    if (HandItem* hand = GetHand(0)) hand->selected = hand->unlocked = true;
    if (ThemeItem* theme = GetTheme(0)) theme->selected = theme->unlocked = true;
    SectionSettings::SetHandSkinAcquired(0, true);
    SectionSettings::SetThemeAcquired(0, true);
    SectionSettings::SetHandSkinSelected(0);
    SectionSettings::SetThemeSelected(0);
  }
  isInit = true;
  UpdateHandPanel();
  UpdateThemePanel();
  // Hidden last, after its grid has been laid out and centred, so the shop starts on the hand tab.
  if (themeScrollRect) themeScrollRect->Object().SetActive(false);
}

void ShopWithTheme::OnOpen(bool fromMainMenu) {
  (container ? container.Get() : &Object())->SetActive(true);
  // Switching on the container is not enough when it sits under this object and this object is
  // itself off.
  if (!Object().ActiveInHierarchy()) Object().SetActive(true);
  OrvelAnalytics::NewDesignEvent("shop_open", 0);
  Init();
  // Repeated at every opening, because ownership, selection and video readiness may have changed
  // while the shop was closed.
  UpdateHandPanel();
  UpdateThemePanel();
  // Remembers where the player came from; OnClickBackToHome reads it to choose between the level
  // and the home screen.
  screens::SetPlayState(!fromMainMenu);
  // The slots need up-to-date positions before the culling below measures them.
  ForceLayout(handShopUIContainer);
  OnChangeValue();
}

void ShopWithTheme::UpdateHandPanel() {
  ForceLayout(handShopUIContainer);
  CenterOnFirst(handScrollRect, listHandItemSlots);
  // Asked once for the whole pass, so every slot in it gets the same answer.
  const bool videoReady = OrvelMediation::IsRewardedReady();
  for (const Ref<ShopItem>& slot : listHandItemSlots) {
    if (!slot) continue;
    slot->UpdateUI();
    // Owned skins carry no video offer, so they get no suggestion event, tint or listener.
    if (SectionSettings::HandSkinAcquired(slot->ID)) continue;
    if (videoReady) {
      // One event per skin on offer: with skins 3 and 5 not owned, two events are sent, ending in
      // ":3" and ":5".
      OrvelAnalytics::NewDesignEvent("RVSuggested:RewardedUnlockSkin:" + std::to_string(slot->ID), 0);
      if (slot->iconImage) slot->iconImage->SetColor(Color::White());
    } else {
      if (slot->iconImage) slot->iconImage->SetColor(kGrey);
      // The grey sign turns white by itself if a video loads while the panel stays open.
      slot->WhitenWhenVideoLoads();
    }
  }
}

void ShopWithTheme::UpdateThemePanel() {
  ForceLayout(themeShopUIContainer);
  CenterOnFirst(themeScrollRect, listThemeItemSlots);
  for (const Ref<ShopItem>& slot : listThemeItemSlots)
    if (slot) slot->UpdateUI();
}

// Redraws both grids, since a theme change alters the backgrounds of hand slots too. Unlike the
// panel updates, it leaves the scroll position alone.
void ShopWithTheme::RefreshSlots() {
  for (const auto* slots : {&listHandItemSlots, &listThemeItemSlots})
    for (const Ref<ShopItem>& slot : *slots)
      if (slot) slot->UpdateUI();
}

// Exactly one of the two scroll views is on at a time, and the category buttons swap sprites to
// match.
void ShopWithTheme::ShowTab(bool hands) {
  if (handScrollRect) handScrollRect->Object().SetActive(hands);
  if (themeScrollRect) themeScrollRect->Object().SetActive(!hands);
  if (handCategoryBtn) handCategoryBtn->SetSprite(hands ? handCategoryBtnSelectedSprite : handCategoryBtnUnselectedSprite);
  if (themeCategoryBtn)
    themeCategoryBtn->SetSprite(hands ? themeCategoryBtnUnselectedSprite : themeCategoryBtnSelectedSprite);
}

void ShopWithTheme::OnClickHandCategory() {
  UpdateHandPanel();
  ShowTab(true);
  // The panel update scrolled back to the first slot, so the slots in view have changed and
  // culling runs again. The theme tab needs no such call, as only hand slots are culled.
  OnChangeValue();
}

void ShopWithTheme::OnClickThemeCategory() {
  UpdateThemePanel();
  ShowTab(false);
}

void ShopWithTheme::OnClose() {
  // Back to the hand tab, so the next opening starts there; Init hides the theme view only the
  // first time.
  ShowTab(true);
  (container ? container.Get() : &Object())->SetActive(false);
}

void ShopWithTheme::OnClickBackToHome() {
  // The fade runs the callback later, so the shop is held through a Ref and tested before use.
  Ref<ShopWithTheme> self(this);
  screens::Fade(*this, [self] {
    if (!self) return;
    self->OnClose();
    UIController* ui = UIController::instance;
    // Set by OnOpen. From a level, the game screen is reopened and the current level loaded again;
    // otherwise the home screen returns. Each way brings its own music.
    if (screens::InPlayState()) {
      if (ui && ui->gamePlay) ui->gamePlay->OnOpen();
      if (GameController::instance) GameController::instance->LoadLevel(GameController::instance->currentLevelID, false);
      screens::PlayMusic(&SoundManager::listMusicGamePlay);
    } else {
      if (ui && ui->home) ui->home->OnOpen();
      screens::PlayMusic(&SoundManager::listMusicMainMenu);
    }
  });
}

void ShopWithTheme::OnChangeValue() {
  // Without both pivots there is no visible band to compare with, so the slots stay as they are.
  if (!topPivot || !bottomPivot) return;
  // Called from the scroll view's event, before the frame's layout pass: bring the
  // moved rectangles' positions up to date first.
  topPivot->Refresh();
  bottomPivot->Refresh();
  const float top = topPivot->GetTransform().Position().y;
  const float bottom = bottomPivot->GetTransform().Position().y;
  for (const Ref<ShopItem>& slot : listHandItemSlots) {
    if (!slot) continue;
    auto* rect = slot->Object().GetComponent<RectTransform>();
    if (!rect) continue;
    rect->Refresh();
    const glm::vec2 y = WorldYRange(*rect);
    // Hides a slot only when it lies wholly outside the band. With top 10 and bottom 0, a slot
    // from 11 to 13 is hidden (10 < 11) and so is one from -3 to -1 (0 > -1), while one from 9 to
    // 12 still overlaps and stays shown.
    if (top < y.x || bottom > y.y) slot->HideByOptimize();
    else slot->ShowByOptimize();
  }
}

}  // namespace yoink
