/*
 * Draws one shop slot from the saved ownership and selection, and carries out a tap on it. The
 * shop calls Init once when it creates the slot, and UpdateUI whenever ownership, selection or
 * theme may have changed. A tap goes from OnItemButtonClick to SelectHand or SelectTheme, which
 * write SectionSettings first and then redraw both the new slot and the one that lost the
 * selection, reaching the latter through the shop. The slot also holds at most one listener for
 * loaded videos, which is removed when the slot is destroyed.
 */
#include "game/shop/shop_item.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/bridge.h"
#include "game/audio/sound_manager.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/shop/shop_with_theme.h"
#include "game/shop/theme_manager.h"
#include "game/ui/locked_tap_feedback.h"

#include <string>

namespace yoink {

namespace {

// Switches the image's whole object, not just its drawing. Null is accepted, so a slot prefab may
// leave out any of these pictures.
void ShowImage(Image* image, bool on) {
  if (image) image->Object().SetActive(on);
}
void SetSprite(Image* image, const Sprite& sprite) {
  if (image) image->SetSprite(sprite);
}
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

void ShopItem::Describe(TypeBuilder<ShopItem>& t) {
  t.Field("ID", &ShopItem::ID)
      .Field("itemType", &ShopItem::itemType)
      .Field("button", &ShopItem::button)
      .Field("itemImage", &ShopItem::itemImage)
      .Field("iconImage", &ShopItem::iconImage)
      .Field("iconRVImage", &ShopItem::iconRVImage)
      .Field("RVText", &ShopItem::RVText)
      .Field("iconLockImage", &ShopItem::iconLockImage)
      .Field("bgImage", &ShopItem::bgImage)
      .Field("container", &ShopItem::container)
      .Field("showInUI", &ShopItem::showInUI)
      .Field("shop", &ShopItem::shop)
      .Method("UpdateUI", &ShopItem::UpdateUI)
      .Method("OnItemButtonClick", &ShopItem::OnItemButtonClick)
      .Method("SelectHand", &ShopItem::SelectHand)
      .Method("SelectTheme", &ShopItem::SelectTheme)
      .Method("ShowByOptimize", &ShopItem::ShowByOptimize)
      .Method("HideByOptimize", &ShopItem::HideByOptimize)
      .Method("GrayRVIcon", &ShopItem::GrayRVIcon);
}

// The theme sprites are fetched at each call and not kept in the slot, so a theme change shows up
// only once the slot is redrawn.
Sprite ShopItem::bgImageLock() const { return ThemeManager::instance ? ThemeManager::instance->bgImageLock : Sprite(); }
Sprite ShopItem::bgImageUnlock() const { return ThemeManager::instance ? ThemeManager::instance->bgImageUnlock : Sprite(); }
Sprite ShopItem::bgImageSelected() const {
  return ThemeManager::instance ? ThemeManager::instance->bgImageSelected : Sprite();
}
Sprite ShopItem::iconRV() const { return ThemeManager::instance ? ThemeManager::instance->rvIcon : Sprite(); }
Sprite ShopItem::iconSelected() const { return ThemeManager::instance ? ThemeManager::instance->selectedIcon : Sprite(); }

// The shop that made the slot wins; a slot with no link falls back to the shop known to the UI
// controller. The result can still be null.
ShopWithTheme* ShopItem::Shop() const { return shop ? shop.Get() : ShopWithTheme::Find(); }

// The catalogue picture is set only here; later refreshes change the background and corner icons.
// The slot's shop link should be set beforehand, because the picture is looked up through it. An
// ID outside the catalogue gives an empty picture.
void ShopItem::Init(int32_t id, ItemType type) {
  ID = id;
  itemType = type;
  ShopWithTheme* s = Shop();
  if (type == ItemType::THEME) {
    const ThemeItem* theme = s ? s->GetTheme(id) : nullptr;
    SetSprite(itemImage, theme ? theme->themeIcon : Sprite());
  } else {
    const HandItem* hand = s ? s->GetHand(id) : nullptr;
    SetSprite(itemImage, hand ? hand->openedHandSprite : Sprite());
  }
  showInUI = true;
  if (type == ItemType::THEME) UpdateThemeItem();
  else UpdateHandItem();
}

void ShopItem::UpdateUI() {
  if (itemType == ItemType::NORMAL_SKIN) UpdateHandItem();
  else UpdateThemeItem();
}

void ShopItem::UpdateHandItem() {
  const bool acquired = SectionSettings::HandSkinAcquired(ID);
  // Selection counts only together with ownership, so a saved selection pointing at a skin that is
  // not owned is drawn as locked.
  const bool selected = acquired && SectionSettings::HandSkinSelected() == ID;
  ShowImage(iconLockImage, false);
  if (selected) {
    SetSprite(bgImage, bgImageSelected());
    ShowImage(iconImage, true);
    SetSprite(iconImage, iconSelected());
  } else if (acquired) {
    SetSprite(bgImage, bgImageUnlock());
    ShowImage(iconImage, false);
  } else {
    SetSprite(bgImage, bgImageLock());
    if (itemType == ItemType::NORMAL_SKIN) {
      ShowImage(iconImage, true);
      SetSprite(iconImage, iconRV());
      // The older badge is switched off only when both of its parts are present, since the corner
      // icon now carries the video sign.
      if (iconRVImage && RVText) {
        iconRVImage->Object().SetActive(false);
        RVText->Object().SetActive(false);
      }
    }
  }
  // A skin that is not owned must stay tappable, because the tap is what asks for the unlocking
  // video.
  if (button) button->SetInteractable(true);
}

// Unlike a locked hand skin, a locked theme shows the padlock and no corner icon, as no video can
// unlock it.
void ShopItem::UpdateThemeItem() {
  const bool acquired = SectionSettings::ThemeAcquired(ID);
  const bool selected = acquired && SectionSettings::ThemeSelected() == ID;
  if (selected) {
    SetSprite(bgImage, bgImageSelected());
    ShowImage(iconImage, true);
    SetSprite(iconImage, iconSelected());
    ShowImage(iconLockImage, false);
  } else if (acquired) {
    SetSprite(bgImage, bgImageUnlock());
    ShowImage(iconImage, false);
    ShowImage(iconLockImage, false);
  } else {
    SetSprite(bgImage, bgImageLock());
    ShowImage(iconImage, false);
    ShowImage(iconLockImage, true);
  }
  // Locked themes also stay tappable, so that SelectTheme can answer the tap with its feedback.
  if (button) button->SetInteractable(true);
}

void ShopItem::OnItemButtonClick() {
  if (SoundManager::instance) SoundManager::instance->PlayChoiceLevel();
  if (itemType == ItemType::THEME) SelectTheme();
  else SelectHand();
}

void ShopItem::SelectHand() {
  if (SectionSettings::HandSkinAcquired(ID)) {
    // Read before the next line overwrites it. Going from skin 2 to skin 5, previous is 2: slot 5
    // redraws itself directly and slot 2 is redrawn through the shop.
    const int32_t previous = SectionSettings::HandSkinSelected();
    SectionSettings::SetHandSkinSelected(ID);
    UpdateHandItem();
    SetHandSelectionState(ID, true, false);
    SetHandSelectionState(previous, false, true);
    return;
  }
  Bridge* bridge = Bridge::instance(GetScene());
  if (!bridge) {
    GetEngine().GetLog().Error("ShopItem: no Bridge in the scene for the video that unlocks skin {}", ID);
    return;
  }
  // The reward arrives later, when the slot may be gone, so the callback holds a Ref and tests it
  // before use.
  Ref<ShopItem> self(this);
  bridge->ShowReward(
      [self] {
        if (!self) return;
        // Read when the reward arrives and not at the tap, so it is the selection in force at that
        // moment.
        const int32_t previous = SectionSettings::HandSkinSelected();
        SectionSettings::SetHandSkinAcquired(self->ID, true);
        SectionSettings::SetHandSkinSelected(self->ID);
        self->SetHandSelectionState(self->ID, true, false);
        self->SetHandSelectionState(previous, false, true);
        self->UpdateHandItem();
      },
      "RewardedUnlockSkin" + std::to_string(ID));
}

void ShopItem::SelectTheme() {
  const bool acquired = SectionSettings::ThemeAcquired(ID);
  // Stopping here spares a reload of the same theme. It also means that previous, read further
  // down, differs from ID, so clearing the old mark cannot clear the new one.
  if (acquired && SectionSettings::ThemeSelected() == ID) {
    GetEngine().GetLog().Info("Theme already selected");
    return;
  }
  if (!acquired) {
    // Locked themes only come from the daily gift box; the slot shakes its head.
    if (auto* locked = Object().GetComponent<LockedTapFeedback>()) locked->Play();
    return;
  }
  const int32_t previous = SectionSettings::ThemeSelected();
  SectionSettings::SetThemeSelected(ID);
  UpdateThemeItem();
  SetThemeSelectionState(ID, true, false);
  SetThemeSelectionState(previous, false, true);
  ShopWithTheme* s = Shop();
  const ThemeItem* theme = s ? s->GetTheme(ID) : nullptr;
  if (!ThemeManager::instance) {
    GetEngine().GetLog().Error("ShopItem: no theme manager to apply theme {}", ID);
    return;
  }
  ThemeManager::instance->SetTheme(theme ? theme->themeAtlas : nullptr);
  // The slots read their backgrounds from the theme: redraw them in the new one.
  if (s) s->RefreshSlots();
}

// Updates the catalogue's in-memory mark; the saved selection is written by the caller.
// updateContent asks the shop to redraw the slot with that id, and is false when the caller
// redraws its own slot.
void ShopItem::SetHandSelectionState(int32_t id, bool status, bool updateContent) {
  ShopWithTheme* s = Shop();
  if (!s) return;
  if (HandItem* hand = s->GetHand(id)) hand->selected = status;
  if (updateContent) s->UpdateContent(id, ItemType::NORMAL_SKIN);
}

void ShopItem::SetThemeSelectionState(int32_t id, bool status, bool updateContent) {
  ShopWithTheme* s = Shop();
  if (!s) return;
  if (ThemeItem* theme = s->GetTheme(id)) theme->selected = status;
  if (updateContent) s->UpdateContent(id, ItemType::THEME);
}

// Does nothing when already shown, so the stream of scroll events does not switch objects
// needlessly. Only the container is switched: the slot's own object stays active, and its
// rectangle can still be measured to decide when it comes back.
void ShopItem::ShowByOptimize() {
  if (showInUI) return;
  if (container) container->SetActive(true);
  showInUI = true;
}

void ShopItem::HideByOptimize() {
  if (!showInUI) return;
  if (container) container->SetActive(false);
  showInUI = false;
}

void ShopItem::GrayRVIcon(bool status) {
  if (iconImage) iconImage->SetColor(status ? kGrey : Color::White());
}

// Any earlier listener is dropped first, so repeated panel refreshes leave one per slot and do not
// pile up.
void ShopItem::WhitenWhenVideoLoads() {
  StopWaitingForVideo();
  Ref<ShopItem> self(this);
  // Kept in a member because unsubscribing later has to hand over the same callback.
  videoLoaded_ = [self](OrvelAdInfo) {
    if (self && self->iconImage) self->iconImage->SetColor(Color::White());
  };
  OrvelMediation::Callbacks().OnRewardedAdLoaded += videoLoaded_;
  waitingForVideo_ = true;
}

void ShopItem::StopWaitingForVideo() {
  // The flag makes this harmless when nothing is subscribed, as for a slot whose skin was owned
  // from the start.
  if (!waitingForVideo_) return;
  OrvelMediation::Callbacks().OnRewardedAdLoaded -= videoLoaded_;
  waitingForVideo_ = false;
}

// The callback list belongs to the ad layer and not to the slot, so the slot must take its entry
// out before it goes.
void ShopItem::OnDestroy() { StopWaitingForVideo(); }

}  // namespace yoink
