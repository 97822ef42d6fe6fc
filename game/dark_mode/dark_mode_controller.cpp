#include "game/dark_mode/dark_mode_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/dark_mode/dark_cover.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/flow/section_settings.h"
#include "game/hand/drag_hand.h"
#include "game/ui/screen_links.h"

#include <algorithm>

namespace yoink {

void DarkModeController::Describe(TypeBuilder<DarkModeController>& t) {
  t.Field("haloPrefab", &DarkModeController::haloPrefab)
      .Field("fadeScreen", &DarkModeController::fadeScreen)
      .Field("fadeDuration", &DarkModeController::fadeDuration)
      .Method("ActivateDarkModeOnLevel", &DarkModeController::ActivateDarkModeOnLevel)
      .Method("DeactivateDarkModeOnLevel", &DarkModeController::DeactivateDarkModeOnLevel)
      .Method("InstantiateHalos", &DarkModeController::InstantiateHalos)
      .Method("DestroyHalos", &DarkModeController::DestroyHalos)
      .Method("FadeInOut", &DarkModeController::FadeInOut)
      .Method("OnActivationCompleteCallback", &DarkModeController::OnActivationCompleteCallback);
}

LevelContent* DarkModeController::CurrentLevel() const {
  if (GameController::instance) return GameController::instance->currentLevel.Get();
  return GetScene().FindObjectOfType<LevelContent>();  // a level played on its own (tools, tests)
}

void DarkModeController::LateUpdate() {
  LevelContent* level = CurrentLevel();
  if (level == seenLevel_.Get()) return;
  seenLevel_ = level;
  if (level && SectionSettings::BoundStore() && SectionSettings::DarkModeEnabled()) ActivateDarkModeOnLevel();
}

void DarkModeController::ActivateDarkModeOnLevel() {
  // Frozen until the cover is down, so the first move is made in the dark.
  if (LevelContent* level = CurrentLevel()) level->BlockLv = true;
  InstantiateHalos();
  FadeInOut(true);
}

GameObject* DarkModeController::MakeHalo(GameObject* parent) {
  if (haloPrefab.empty()) {
    GetEngine().GetLog().Error("DARKMODE: DarkModeController.haloPrefab is not set");
    return nullptr;
  }
  try {
    GameObject* halo = GetEngine().GetResources().Instantiate(haloPrefab, parent);
    halo->GetTransform().SetLocalPosition({0, 0, 0});
    return halo;
  } catch (const std::exception& e) {
    GetEngine().GetLog().Error("DARKMODE: DarkModeController.haloPrefab \"{}\": {}", haloPrefab, e.what());
    return nullptr;
  }
}

void DarkModeController::InstantiateHalos() {
  CancelInvoke("DestroyHalos");
  // Halos left from an earlier darkening of this scene would stack up.
  if (handHalo) GetScene().Destroy(handHalo.Get());
  if (targetHalo) GetScene().Destroy(targetHalo.Get());
  // The hand of the level being darkened: just after Next the level before it
  // is still in the scene until the frame ends, with a hand of its own.
  LevelContent* current = CurrentLevel();
  DragHand* hand = current ? current->Object().GetComponentInChildren<DragHand>() : nullptr;
  if (!hand) hand = GetScene().FindObjectOfType<DragHand>();
  handHalo = MakeHalo(hand ? &hand->Object() : nullptr);
  GameObject* target = nullptr;
  if (LevelContent* level = current) {
    if (!level->offWin.empty()) target = level->offWin[0].Get();
    // Most levels list nothing in offWin: their target is the object the hand takes.
    if (!target)
      if (Transform* t = level->GetTransform().Find("target")) target = &t->Owner();
  }
  if (!target) GetEngine().GetLog().Error("DARKMODE: Can't find target");
  targetHalo = MakeHalo(target);
  LightCover();
}

void DarkModeController::LightCover() {
  DarkCover* cover = fadeScreen ? fadeScreen->Object().GetComponent<DarkCover>() : nullptr;
  if (!cover) return;
  cover->lights.clear();
  for (const Ref<GameObject>& halo : {handHalo, targetHalo})
    if (halo) cover->lights.push_back(halo);
}

void DarkModeController::DestroyHalos() {
  if (handHalo) GetScene().Destroy(handHalo.Get());
  if (targetHalo) GetScene().Destroy(targetHalo.Get());
  handHalo = {};
  targetHalo = {};
  LightCover();
}

void DarkModeController::FadeInOut(bool toIn) {
  fadingIn_ = toIn;
  if (!fadeScreen) {
    GetEngine().GetLog().Error("DARKMODE: DarkModeController.fadeScreen is not set; the level stays lit");
    OnActivationCompleteCallback();
    return;
  }
  if (!fadeScreen->Object().ActiveSelf()) fadeScreen->Object().SetActive(true);
  Ref<DarkModeController> self(this);
  GetEngine()
      .Tweens()
      .Fade(fadeScreen.Get(), toIn ? 1.0f : 0.0f, toIn ? fadeDuration : 0.1f)
      .SetEase(Ease::InBack)
      .OnComplete([self] {
        if (self) self->OnActivationCompleteCallback();
      });
}

void DarkModeController::OnActivationCompleteCallback() {
  if (LevelContent* level = CurrentLevel()) level->BlockLv = false;
  // Until a first dark level is won, the HUD's tutorial says how to play in the
  // dark once the cover is down (and holds the level until it is tapped away).
  if (fadingIn_ && SectionSettings::DarkModeEnabled() && SectionSettings::LastDarkLevel() == 0)
    if (Component* hud = screens::FindByTypeName(GetScene(), "GamePlay"))
      screens::CallOn(&hud->Object(), "OpenDarkModeTutorial", "", "HUD", *this);
}

void DarkModeController::DeactivateDarkModeOnLevel() {
  if (fadeScreen) {
    GetEngine().Tweens().KillTarget(fadeScreen.Get());
    fadeScreen->SetColor({0, 0, 0, 0});
  }
  Invoke("DestroyHalos", 1.0f);
}

void DarkModeController::OnDarkLevelWon() {
  const int won = SectionSettings::CurrentDarkLevel();
  if (won > SectionSettings::LastDarkLevel()) SectionSettings::SetLastDarkLevel(won);
  SectionSettings::SetCurrentDarkLevel(std::min(won + 1, static_cast<int>(SectionSettings::TotalLevel())));
}

}  // namespace yoink
