#pragma once
// ThemeManager: applies a theme (a sprite atlas) to the themable UI elements and
// keeps the themed sprites that other screens read when they refresh: the shop
// slots' backgrounds and icons, the level-grid tiles, the home screen's sound and
// music "on" pictures.
//
// A theme atlas named A holds, for each themable index i, the sprite the atlas
// hands out as A + "_" + i + "(Clone)" (Night_3(Clone)). An index the atlas lacks
// is applied as none: its images go empty and its stored sprite is cleared.
//
// One instance, ThemeManager::instance: the first to wake; a second one destroys
// its object. At start it applies the saved theme (SectionSettings::ThemeSelected)
// taken from the shop.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"

#include <cstdint>
#include <vector>

namespace yoink {

class ShopWithTheme;

// Where an element's sprite is also stored, beyond its own images.
enum class SpecialRule : int32_t {
  None = 0,
  Sound_On = 1,          // the home screen's soundEnableSprite
  Music_On = 2,          // the home screen's musicEnableSprite
  BgImage_Lock = 3,
  BgImage_Unlock = 4,
  BgImage_Selected = 5,
  RV_Icon = 6,
  Selected_Icon = 7,
  BgLevel_Pass = 8,
  BgLevel_Lock = 9,
  BgLevel_Processing = 10,
};

// One themable element: the sprite number inside a theme atlas, its extra
// destination, and the objects whose Image shows it.
//   { "index": 3, "specialRule": "BgImage_Lock", "uiElement": ["/Shop/Tabs/Hand"] }
struct UIElementIndexed {
  int32_t index = 0;
  SpecialRule specialRule = SpecialRule::None;
  std::vector<Ref<GameObject>> uiElement;
};

template <>
struct FieldCodec<UIElementIndexed> {
  static constexpr const char* kName = "themeElement";
  static void Read(UIElementIndexed& v, const nlohmann::json& j, FieldReader& r);
  static nlohmann::json Write(const UIElementIndexed& v, FieldWriter& w);
  static void Copy(const UIElementIndexed& s, UIElementIndexed& d, const CloneMap& m);
  static std::string Text(const UIElementIndexed& v);
};

class ThemeManager : public Component {
  YOINK_COMPONENT(ThemeManager)
 public:
  static void Describe(TypeBuilder<ThemeManager>& t);

  static ThemeManager* instance;

  // Read by the shop slots.
  Sprite bgImageLock;
  Sprite bgImageUnlock;
  Sprite bgImageSelected;
  Sprite rvIcon;
  Sprite selectedIcon;
  // Read by the level-grid tiles.
  Sprite bgLevelPass;
  Sprite bgLevelLock;
  Sprite bgLevelProcessing;
  std::vector<UIElementIndexed> UIElementDictionary;
  // The shop to take the saved theme from; when unset, the screen controller's.
  Ref<ShopWithTheme> shop;

  // Applies `atlas` to every element in list order. An element whose rule is out of
  // range stops it there with an error: the elements before it keep their new
  // sprites, that one and the ones after keep their old ones. A null atlas changes
  // nothing (an error names the missing theme).
  void SetTheme(const SpriteAtlasRef& atlas);
  // Stores `sprite` where the element's rule says. False (with an error) for a rule
  // out of range.
  bool ApplySpecialRule(const UIElementIndexed& element, const Sprite& sprite);
  // Shows `sprite` on every still existing object of the element that has an Image.
  void ApplyToObjects(const UIElementIndexed& element, const Sprite& sprite);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace yoink

YOINK_ENUM(yoink::SpecialRule, "None", "Sound_On", "Music_On", "BgImage_Lock", "BgImage_Unlock", "BgImage_Selected",
           "RV_Icon", "Selected_Icon", "BgLevel_Pass", "BgLevel_Lock", "BgLevel_Processing");
