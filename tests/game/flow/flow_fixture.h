#pragma once
// A headless engine on a temporary profile whose content folder holds tiny level
// files (tests/fixtures/flow), with the publisher services, a GameConfig and a
// GameController, for the game-flow tests.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/ads/bridge.h"
#include "game/flow/flow_components.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/publisher_services.h"
#include "tests/helpers/profile_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace yoink::testing {

class FlowFixture : public ProfileFixture {
 protected:
  FlowFixture() : ProfileFixture("yoink-flow") {}

  // Builds the engine; `configure` sets GameController fields before it wakes (the
  // way the scene file would). Tests set the remote switches on config_ afterwards.
  void Boot(const std::function<void(GameController&)>& configure = {}, std::string url = {}) {
    EngineOptions o;
    o.contentDir = YOINK_FIXTURES_DIR "/flow";
    StartEngine(o);
    engine_->SetAbsoluteURL(std::move(url));
    InstallGame();

    Scene& scene = engine_->GetScene();
    GameObject* root = scene.CreateObject("Singletons");
    root->SetActive(false);
    config_ = root->AddComponent<GameConfig>();
    config_->EnableFirebaseRC = true;
    game_ = root->AddComponent<GameController>();
    bridge_ = root->AddComponent<Bridge>();
    levelParent_ = scene.CreateObject("Levels");
    game_->levelParent = Ref<GameObject>(levelParent_);
    if (configure) configure(*game_);
    AddToScene(scene, *root);
    root->SetActive(true);
    Frames(2);
  }
  // More objects for the scene, built inactive under `root` before it wakes.
  virtual void AddToScene(Scene&, GameObject&) {}

  void Stop() { StopEngine(); }
  // A quit the way a player closes the app, then a new launch on the same profile.
  void Quit() {
    engine_->NotifyApplicationQuit();
    Stop();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60.0f);
  }
  void Seconds(float s) { engine_->Run(s); }

  // The resource the loaded level came from, as its root's name ("Level_lv420").
  std::string Loaded() const { return game_->currentLevelPrefab ? game_->currentLevelPrefab->Name() : "(none)"; }
  std::string LoadName(int id) {
    game_->LoadLevel(id, false);
    return Loaded();
  }

  GameConfig* config_ = nullptr;
  GameController* game_ = nullptr;
  Bridge* bridge_ = nullptr;
  GameObject* levelParent_ = nullptr;
};

}  // namespace yoink::testing
