#pragma once
// A headless game on a temporary profile with the game controller, the remote
// configuration holder and a dark-mode controller (its cover a bare sprite
// renderer with the DarkCover that draws it), over the tiny levels of
// tests/fixtures/special.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "game/ads/bridge.h"
#include "game/dark_mode/dark_cover.h"
#include "game/dark_mode/dark_mode_controller.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/publisher_services.h"
#include "tests/helpers/profile_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace yoink::testing {

class DarkFixture : public ProfileFixture {
 protected:
  DarkFixture() : ProfileFixture("yoink-dark") {}
  void SetUp() override {
    ProfileFixture::SetUp();
    EngineOptions o;
    o.contentDir = YOINK_FIXTURES_DIR "/special";
    StartEngine(o);
    InstallGame();
    Scene& scene = engine_->GetScene();
    GameObject* root = scene.CreateObject("Singletons");
    root->SetActive(false);
    config_ = root->AddComponent<GameConfig>();
    game_ = root->AddComponent<GameController>();
    root->AddComponent<Bridge>();
    GameObject* levels = scene.CreateObject("Levels");
    game_->levelParent = Ref<GameObject>(levels);
    GameObject* dark = scene.CreateObject("DarkMode", root);
    dark_ = dark->AddComponent<DarkModeController>();
    dark_->haloPrefab = "DarkLevels/Halo";
    GameObject* cover = scene.CreateObject("Cover", dark);
    cover->SetActive(false);
    cover_ = cover->AddComponent<SpriteRenderer>();
    cover_->SetColor({0, 0, 0, 0});
    darkCover_ = cover->AddComponent<DarkCover>();
    darkCover_->shade = cover_;
    dark_->fadeScreen = cover_;
    game_->darkModeController = dark_;
    root->SetActive(true);
    Frames(2);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60.0f);
  }
  void Seconds(float s) { engine_->Run(s, 1.0f / 60.0f); }
  // Loads dark level `id` the way the dark page of the level grid does.
  void PlayDark(int id) {
    SectionSettings::SetDarkModeEnabled(true);
    SectionSettings::SetCurrentDarkLevel(id);
    game_->LoadLevel(id, true);
  }
  LevelContent* Level() { return game_->currentLevel.Get(); }
  std::string Loaded() const { return game_->currentLevelPrefab ? game_->currentLevelPrefab->Name() : "(none)"; }

  GameConfig* config_ = nullptr;
  GameController* game_ = nullptr;
  DarkModeController* dark_ = nullptr;
  SpriteRenderer* cover_ = nullptr;
  DarkCover* darkCover_ = nullptr;
};

}  // namespace yoink::testing
