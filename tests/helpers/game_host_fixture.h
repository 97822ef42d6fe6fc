#pragma once
// The start of the fixtures that boot the game as the program does: a game
// host (SceneHost) with the game's components and no sound, on a profile folder
// of its own (ProfileFolderTest), the saved settings (SectionSettings) bound to
// the host's preference store and the log captured. TearDown clears the scene
// and undoes the rest in reverse.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scenario/game_host.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/publisher_services.h"
#include "tests/game/publisher_sdk/services_fixture.h"
#include "tests/helpers/profile_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace yoink::testing {

class GameHostFixture : public ProfileFolderTest {
 protected:
  explicit GameHostFixture(const std::string& prefix) : ProfileFolderTest(prefix) {}

  void TearDown() override {
    if (host_) {
      if (Engine* e = host_->GetEngine()) e->GetScene().Clear();
      SectionSettings::Bind(nullptr);
      capture_.reset();
      host_->Kill();
    }
    ProfileFolderTest::TearDown();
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

  std::unique_ptr<SceneHost> host_;
  Engine* engine_ = nullptr;
  std::unique_ptr<LogCapture> capture_;
};

}  // namespace yoink::testing
