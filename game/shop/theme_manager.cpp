/*
 * Carries a theme from the saved choice to the screen. Start asks the shop for the saved theme and
 * hands its atlas to SetTheme, which finds a sprite by name for each UIElementDictionary entry,
 * stores it through ApplySpecialRule and then shows it through ApplyToObjects. The stored sprites
 * are shared state: they are only overwritten here, and no reader is told to redraw. The
 * FieldCodec functions read, write, copy and print one dictionary entry.
 */
#include "game/shop/theme_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "game/flow/section_settings.h"
#include "game/shop/shop_with_theme.h"
#include "game/ui/home.h"
#include "game/ui/ui_controller.h"

#include <fmt/format.h>

namespace yoink {

ThemeManager* ThemeManager::instance = nullptr;

void FieldCodec<UIElementIndexed>::Read(UIElementIndexed& v, const nlohmann::json& j, FieldReader& r) {
  if (!j.is_object()) detail::Expected("an object with index, specialRule and uiElement", j);
  // Starting from a default element means a key left out gives index 0, rule None or no objects,
  // not whatever v held before.
  v = UIElementIndexed{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    try {
      if (key == "index") FieldCodec<int32_t>::Read(v.index, *it, r);
      else if (key == "specialRule") FieldCodec<SpecialRule>::Read(v.specialRule, *it, r);
      else if (key == "uiElement") FieldCodec<std::vector<Ref<GameObject>>>::Read(v.uiElement, *it, r);
      else throw FieldError(fmt::format("unknown key (expected index, specialRule or uiElement)"));
    } catch (const FieldError& e) {
      // Puts the key in front of the message, so an error from a nested codec tells which member
      // failed. The unknown-key error thrown above passes through here too, which is why its own
      // text does not name the key.
      throw FieldError(fmt::format("{}: {}", key, e.what()));
    }
  }
}

nlohmann::json FieldCodec<UIElementIndexed>::Write(const UIElementIndexed& v, FieldWriter& w) {
  return {{"index", v.index},
          {"specialRule", FieldCodec<SpecialRule>::Write(v.specialRule, w)},
          {"uiElement", FieldCodec<std::vector<Ref<GameObject>>>::Write(v.uiElement, w)}};
}

void FieldCodec<UIElementIndexed>::Copy(const UIElementIndexed& s, UIElementIndexed& d, const CloneMap& m) {
  d.index = s.index;
  d.specialRule = s.specialRule;
  FieldCodec<std::vector<Ref<GameObject>>>::Copy(s.uiElement, d.uiElement, m);
}

std::string FieldCodec<UIElementIndexed>::Text(const UIElementIndexed& v) {
  // The outer doubled braces are fmt's escape for literal ones, so the text has the form {index
  // rule objects}.
  return fmt::format("{{{} {} {}}}", v.index, FieldCodec<SpecialRule>::Text(v.specialRule),
                     FieldCodec<std::vector<Ref<GameObject>>>::Text(v.uiElement));
}

void ThemeManager::Describe(TypeBuilder<ThemeManager>& t) {
  t.Field("bgImageLock", &ThemeManager::bgImageLock)
      .Field("bgImageUnlock", &ThemeManager::bgImageUnlock)
      .Field("bgImageSelected", &ThemeManager::bgImageSelected)
      .Field("rvIcon", &ThemeManager::rvIcon)
      .Field("selectedIcon", &ThemeManager::selectedIcon)
      .Field("bgLevelPass", &ThemeManager::bgLevelPass)
      .Field("bgLevelLock", &ThemeManager::bgLevelLock)
      .Field("bgLevelProcessing", &ThemeManager::bgLevelProcessing)
      .Field("UIElementDictionary", &ThemeManager::UIElementDictionary)
      .Field("shop", &ThemeManager::shop);
}

void ThemeManager::Awake() {
  if (instance && instance != this) {
    GetScene().Destroy(&Object());
    return;
  }
  instance = this;
}

void ThemeManager::OnDestroy() {
  // A duplicate that Awake turned away must not clear the pointer to the manager in use.
  if (instance == this) instance = nullptr;
}

void ThemeManager::Start() {
  // Keeps a duplicate from applying the theme a second time.
  if (instance != this) return;
  const int32_t selected = SectionSettings::ThemeSelected();
  GetEngine().GetLog().Info("THEME ENABLED: + {}", selected);
  ShopWithTheme* from = shop.Get();
  if (!from && UIController::instance && UIController::instance->shopWithTheme)
    from = UIController::instance->shopWithTheme->GetComponent<ShopWithTheme>();
  if (!from) {
    GetEngine().GetLog().Error("ThemeManager: no shop to take theme {} from; the screens keep their own look", selected);
    return;
  }
  // This pointer goes stale when the shop's list changes, so it is used at once and not kept.
  const ThemeItem* theme = from->GetTheme(selected);
  if (!theme) {
    GetEngine().GetLog().Error("ThemeManager: the shop has no theme {}; the screens keep their own look", selected);
    return;
  }
  SetTheme(theme->themeAtlas);
}

void ThemeManager::SetTheme(const SpriteAtlasRef& atlas) {
  if (!atlas) {
    GetEngine().GetLog().Error("ThemeManager: no atlas for the theme; the screens keep their current look");
    return;
  }
  const std::vector<Sprite> sprites = atlas->GetSprites();
  const std::string& name = atlas->Name();
  for (const UIElementIndexed& element : UIElementDictionary) {
    const std::string wanted = fmt::format("{}_{}(Clone)", name, element.index);
    // Declared inside the loop, so an index with no match passes on an empty sprite and not the
    // previous element's.
    Sprite sprite;
    for (const Sprite& s : sprites)
      if (s.Name() == wanted) {
        sprite = s;
        break;
      }
    // The rule comes before the images, so an element with a bad rule leaves its own objects
    // untouched.
    if (!ApplySpecialRule(element, sprite)) return;
    ApplyToObjects(element, sprite);
  }
}

bool ThemeManager::ApplySpecialRule(const UIElementIndexed& element, const Sprite& sprite) {
  // Without a home screen the two sound and music rules store nothing but still return true, so
  // the element's images are painted and the loop goes on.
  Home* home = UIController::instance ? UIController::instance->home.Get() : nullptr;
  switch (element.specialRule) {
    case SpecialRule::None: return true;
    case SpecialRule::Sound_On:
      if (home) home->soundEnableSprite = sprite;
      return true;
    case SpecialRule::Music_On:
      if (home) home->musicEnableSprite = sprite;
      return true;
    case SpecialRule::BgImage_Lock: bgImageLock = sprite; return true;
    case SpecialRule::BgImage_Unlock: bgImageUnlock = sprite; return true;
    case SpecialRule::BgImage_Selected: bgImageSelected = sprite; return true;
    case SpecialRule::RV_Icon: rvIcon = sprite; return true;
    case SpecialRule::Selected_Icon: selectedIcon = sprite; return true;
    case SpecialRule::BgLevel_Pass: bgLevelPass = sprite; return true;
    case SpecialRule::BgLevel_Lock: bgLevelLock = sprite; return true;
    case SpecialRule::BgLevel_Processing: bgLevelProcessing = sprite; return true;
  }
  // Reached only by a value that matches no case, since each case returns. A new rule needs its
  // own case above, and the range in this text has to follow.
  GetEngine().GetLog().Error("ThemeManager \"{}\": UIElementDictionary index {}: specialRule {} is out of range (0 to 10)",
                             Object().Name(), element.index, static_cast<int32_t>(element.specialRule));
  return false;
}

void ThemeManager::ApplyToObjects(const UIElementIndexed& element, const Sprite& sprite) {
  for (const Ref<GameObject>& obj : element.uiElement) {
    if (!obj) continue;
    if (Image* image = obj->GetComponent<Image>()) image->SetSprite(sprite);
  }
}

}  // namespace yoink
