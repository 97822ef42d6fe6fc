#pragma once
// The start of the game-flow fixtures: a real headless engine on a temporary
// profile folder of its own, with its preference store (profile/prefs.db) as the
// engine's preferences and as the saved settings (SectionSettings), and the log
// captured. StopEngine undoes it in reverse; StartEngine again is a new launch on
// the same profile.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/publisher_services.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace yoink::testing {

// A test with a profile folder of its own, <temp>/<prefix>-<pid>-<n>: made
// empty before the test, removed with everything in it after.
class ProfileFolderTest : public ::testing::Test {
 protected:
  explicit ProfileFolderTest(const std::string& prefix) : dir_(test::UniqueTempPath(prefix)) {}

  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
};

class ProfileFixture : public ProfileFolderTest {
 protected:
  explicit ProfileFixture(const std::string& prefix) : ProfileFolderTest(prefix) {}

  void TearDown() override {
    StopEngine();
    ProfileFolderTest::TearDown();
  }

  // Builds the engine from `options` (the log kept off stderr) on the profile.
  void StartEngine(EngineOptions options = {}) {
    options.logToStderr = false;
    engine_ = std::make_unique<Engine>(options);
    capture_ = std::make_unique<LogCapture>(engine_->GetLog());
    store_ = std::make_unique<PreferenceStore>((dir_ / "prefs.db").string(), engine_->GetLog());
    engine_->SetPreferences(store_.get());
    SectionSettings::Bind(store_.get());
  }
  // The game's components registered and the publisher services installed,
  // for a player who accepted analytics on an earlier launch.
  void InstallGame() {
    RegisterGameComponents(engine_->Components());
    store_->SetInt(PublisherServices::kConsentKey, 1);
    PublisherBoot boot;
    boot.profileDir = dir_.string();
    PublisherServices::Install(*engine_, boot);
  }
  // Clears the scene and lets go of the store, the capture and the engine.
  void StopEngine() {
    if (!engine_) return;
    engine_->GetScene().Clear();
    SectionSettings::Bind(nullptr);
    engine_->SetPreferences(nullptr);
    store_.reset();
    capture_.reset();
    engine_.reset();
  }

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<LogCapture> capture_;
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace yoink::testing
