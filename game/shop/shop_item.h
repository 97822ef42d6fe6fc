#pragma once
// ShopItem: one slot of the shop's hand or theme grid. Its looks follow the saved
// ownership (SectionSettings' HandSkinAcquired / ThemeAcquired and the saved
// selection) and the current theme: backgrounds and corner icons come from the
// theme manager each time the slot refreshes.
//
// Tapping a hand skin selects it when owned, or asks for a rewarded video
// ("RewardedUnlockSkin" + id) that unlocks and selects it once earned. Tapping a
// theme selects it when owned; locked themes only come from the daily gift box.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/shop/shop_catalogue.h"

#include <cstdint>

namespace yoink {

class Button;
class Image;
class Text;
class ShopWithTheme;
struct OrvelAdInfo;

class ShopItem : public Component {
  YOINK_COMPONENT(ShopItem)
 public:
  static void Describe(TypeBuilder<ShopItem>& t);

  int32_t ID = 0;
  ItemType itemType = ItemType::NORMAL_SKIN;
  Ref<Button> button;
  Ref<Image> itemImage;      // the skin or theme picture
  Ref<Image> iconImage;      // corner icon: the video sign or the selected mark
  Ref<Image> iconRVImage;    // an older video badge, optional
  Ref<Text> RVText;          // its label, optional
  Ref<Image> iconLockImage;  // the padlock of a theme not owned
  Ref<Image> bgImage;        // the slot background
  Ref<GameObject> container; // the slot's visible content (switched off when culled)
  bool showInUI = true;
  // The shop this slot belongs to; set by the shop when it makes the slot.
  Ref<ShopWithTheme> shop;

  // The current theme's sprites (none without a theme manager).
  Sprite bgImageLock() const;
  Sprite bgImageUnlock() const;
  Sprite bgImageSelected() const;
  Sprite iconRV() const;
  Sprite iconSelected() const;

  void Init(int32_t id, ItemType type);
  void UpdateUI();
  void OnItemButtonClick();
  void SelectHand();
  void SelectTheme();
  void UpdateHandItem();
  void UpdateThemeItem();
  void SetHandSelectionState(int32_t id, bool status, bool updateContent);
  void SetThemeSelectionState(int32_t id, bool status, bool updateContent);
  void ShowByOptimize();
  void HideByOptimize();
  // Grey (true) or white (false) corner icon.
  void GrayRVIcon(bool status);

  // The shop's hand panel paints the video sign grey while no video is ready and
  // white once one has loaded: one listener per slot, replaced at each refresh.
  void WhitenWhenVideoLoads();

  void OnDestroy() override;

 private:
  ShopWithTheme* Shop() const;
  void StopWaitingForVideo();
  Callback<OrvelAdInfo> videoLoaded_;
  bool waitingForVideo_ = false;
};

}  // namespace yoink
