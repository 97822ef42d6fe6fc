#include "game/ui/screen_links.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/ui/ui_controller.h"

namespace yoink::screens {

void Show(GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

void Fade(Component& from, Callback<> work) {
  if (UIController::instance) {
    UIController::instance->StartFadeScreen(std::move(work));
    return;
  }
  from.GetEngine().GetLog().Warning("{}: no screen controller for the fade; switching at once", from.Type().name);
  work();
}

void SetPlayState(bool play) {
  if (UIController::instance) UIController::instance->currentState = play ? UIController::State::Play : UIController::State::None;
}

bool InPlayState() { return UIController::instance && UIController::instance->currentState == UIController::State::Play; }

void PlayMusic(std::vector<std::string> SoundManager::*list) {
  if (SoundManager::instance) SoundManager::instance->PlayBackgroundSound(SoundManager::instance->*list);
}

bool UseDailyReward() { return GameConfig::inst && GameConfig::inst->useDailyReward; }

void OpenShop(Component& from, Callback<> close, bool fromMainMenu) {
  Ref<Component> self(&from);
  Fade(from, [self, close = std::move(close), fromMainMenu] {
    if (!self) return;
    if (GameController::instance) GameController::instance->DestroyLevel();
    PlayMusic(&SoundManager::listMusicSelectLevel);
    close();
    CallOn(UIController::instance ? UIController::instance->shopWithTheme.Get() : nullptr, "OnOpen",
           fromMainMenu ? "true" : "false", "shop", *self);
  });
}

void OpenDailyReward(Component& from) {
  if (!UseDailyReward()) return;
  PlayMusic(&SoundManager::listMusicSelectLevel);
  CallOn(UIController::instance ? UIController::instance->dailyRewardPopup.Get() : nullptr, "OnOpen", "",
         "daily reward popup", from);
}

bool CallOn(GameObject* obj, std::string_view method, std::string_view arg, std::string_view what, Component& from) {
  Log& log = from.GetEngine().GetLog();
  if (!obj) {
    log.Error("{}: no {} in the scene to call {} on", from.Type().name, what, method);
    return false;
  }
  for (const auto& c : obj->Components()) {
    if (c->IsDestroyPending()) continue;
    if (const MethodInfo* m = c->Type().FindMethod(method)) {
      m->call(*c, arg);
      return true;
    }
  }
  log.Error("{}: {} \"{}\" has no component with a method {}", from.Type().name, what, obj->Name(), method);
  return false;
}

Component* FindByTypeName(const Scene& scene, std::string_view typeName) {
  Component* found = nullptr;
  scene.ForEachObject([&](GameObject& o) {
    if (found || !o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
      if (!c->IsDestroyPending() && c->IsActiveAndEnabled() && c->Type().name == typeName) {
        found = c.get();
        return;
      }
  });
  return found;
}

glm::vec3 UiToWorld(const Scene& scene, const RectTransform& rect) {
  const glm::vec3 ui = rect.WorldCenter();
  const Camera* cam = Camera::Main(scene);
  if (!cam) return ui;
  // UI world has its origin at the view's bottom-left, y up; screen pixels start
  // at the top-left of the output, y down.
  const Rect& v = cam->Viewport();
  glm::vec3 w = cam->ScreenToWorld({v.x + ui.x, v.y + v.h - ui.y});
  w.z = 0;
  return w;
}

}  // namespace yoink::screens
