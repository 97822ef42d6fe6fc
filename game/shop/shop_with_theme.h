#pragma once
// ShopWithTheme: the shop screen, with a grid of hand skins and a grid of themes
// behind two tabs. Hand skins are unlocked one by one by a rewarded video; themes
// (and one more skin) arrive once a day in the daily gift box. The hand, the theme
// manager, the gift box and the sponsored campaigns look items up here.
//
// The catalogues are read from handCatalogue / themeCatalogue (resource paths,
// "Catalogues/HandSkins") when the screen wakes, unless code filled handList /
// themeList first. The grids are built once per run at the first opening, one slot
// per item plus empty placeholders that complete the last row of three and add one
// more. The first opening ever gives hand 0 and theme 0 and selects them.
//
// Hand slots outside the band between topPivot and bottomPivot have their content
// switched off while the grid scrolls (OnChangeValue); theme slots are not culled.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/shop/shop_catalogue.h"

#include <string>
#include <vector>

namespace yoink {

class Image;
class RectTransform;
class ScrollRect;
class ShopItem;

class ShopWithTheme : public Component {
  YOINK_COMPONENT(ShopWithTheme)
 public:
  static void Describe(TypeBuilder<ShopWithTheme>& t);

  // The shop the screen controller holds (UIController::shopWithTheme), or null.
  static ShopWithTheme* Find();

  Ref<ScrollRect> handScrollRect;
  Ref<RectTransform> handShopUIContainer;
  std::vector<HandItem> handList;
  std::vector<Ref<ShopItem>> listHandItemSlots;
  Ref<Image> handCategoryBtn;
  Sprite handCategoryBtnSelectedSprite;
  Sprite handCategoryBtnUnselectedSprite;
  Ref<ScrollRect> themeScrollRect;
  Ref<RectTransform> themeShopUIContainer;
  std::vector<ThemeItem> themeList;
  std::vector<Ref<ShopItem>> listThemeItemSlots;
  Ref<Image> themeCategoryBtn;
  Sprite themeCategoryBtnSelectedSprite;
  Sprite themeCategoryBtnUnselectedSprite;
  Ref<GameObject> itemTemplate;         // an inactive slot with a ShopItem
  Ref<GameObject> placeholderTemplate;  // an inactive empty slot
  Ref<RectTransform> topPivot;
  Ref<RectTransform> bottomPivot;
  Ref<GameObject> container;
  bool isInit = false;
  float height = 0;
  std::string handCatalogue = "Catalogues/HandSkins";
  std::string themeCatalogue = "Catalogues/Themes";

  // `fromMainMenu`: the screen returns to the home screen (state None) rather than
  // to the level it was opened from (state Play).
  void OnOpen(bool fromMainMenu);
  void OnClose();
  void OnClickBackToHome();
  void OnClickHandCategory();
  void OnClickThemeCategory();
  void OnChangeValue();

  // The item whose ID is `id` (IDs renumbered from the list first), or null. The
  // pointer is valid until the list changes.
  HandItem* GetHand(int32_t id);
  ThemeItem* GetTheme(int32_t id);
  // A random skin among those authored as not unlocked, or null when none is.
  HandItem* PickRandomHand();
  // Gift-box unlocks: saved as acquired, the slot refreshed, "VIPSub:UnlockSkin:" /
  // "VIPSub:UnlockTheme:" + id sent. They draw from the authored unlocked flags, so
  // a gift may fall on an item already owned. Null when nothing can be drawn.
  HandItem* UnlockRandomUnlockableHand();
  ThemeItem* UnlockRandomUnlockableTheme();
  void UpdateContent(int32_t id, ItemType itemType);

  void Init();
  void UpdateHandPanel();
  void UpdateThemePanel();
  // Redraws every slot (after a theme change), leaving the scroll positions alone.
  void RefreshSlots();

  void Awake() override;

 private:
  void RenumberItems();
  void BuildGrid(RectTransform* parent, int count, ItemType type, std::vector<Ref<ShopItem>>& slots);
  void ShowTab(bool hands);
  template <typename Item>
  Item* PickFrom(std::vector<Item>& list);
};

}  // namespace yoink
