#pragma once
// The start of the fixtures that boot the game as the program does: a game host
// (SceneHost) with the game's components and no sound, on a temporary profile
// folder of its own, the saved settings (SectionSettings) bound to the host's
// preference store and the log captured. TearDown clears the scene and undoes
// the rest in reverse.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scenario/game_host.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/publisher_services.h"
#include "tests/game/publisher_sdk/services_fixture.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace yoink::testing {

class GameHostFixture : public ::testing::Test {
 protected:
  // The profile folder is <temp>/<prefix>-<pid>-<n>.
  explicit GameHostFixture(const std::string& prefix) : dir_(test::UniqueTempPath(prefix)) {}

  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override {
    if (host_) {
      if (Engine* e = host_->GetEngine()) e->GetScene().Clear();
      SectionSettings::Bind(nullptr);
      capture_.reset();
      host_->Kill();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Boots the game on the profile with `settings` (the profile folder and the
  // sound are set here). Throws what SceneHost::Boot throws.
  Engine& BootGame(BootSettings settings) {
    host_ = std::make_unique<SceneHost>([](Engine& e) { RegisterGameComponents(e.Components()); });
    settings.profileDir = dir_.string();
    settings.withAudio = false;
    host_->Boot(settings);
    engine_ = host_->GetEngine();
    capture_ = std::make_unique<LogCapture>(engine_->GetLog());
    SectionSettings::Bind(engine_->Preferences());
    return *engine_;
  }
  // The publisher services on the profile, with the test store pages and tokens.
  PublisherServices& InstallServices(PublisherBoot boot = {}) {
    boot.profileDir = dir_.string();
    return PublisherServices::Install(*engine_, boot, TestSettings());
  }

  std::filesystem::path dir_;
  std::unique_ptr<SceneHost> host_;
  Engine* engine_ = nullptr;
  std::unique_ptr<LogCapture> capture_;
};

}  // namespace yoink::testing
