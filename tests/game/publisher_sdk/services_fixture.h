/*
 * Runs the publisher services for a test on a headless engine whose profile lives in the fixture's
 * own folder. SetUp starts the engine but installs nothing, so a test calls Install itself and
 * then moves time on with Frames or Seconds. Files made with WriteFile land in the same folder
 * that Install hands to the services, so a test can prepare them first.
 */
#pragma once
// A real headless engine with a preference store on a temporary profile folder and
// the publisher services installed on it, for the services-layer tests.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/publisher_services.h"
#include "tests/helpers/profile_fixture.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace yoink::testing {

inline PublisherSettings TestSettings() {
  PublisherSettings s;
  s.gameStorePage = "https://store.example.com/app/yoink";
  s.developerStorePage = "https://store.example.com/developer/korvo";
  s.privacyPage = "https://korvo.example.com/privacy";
  // Tokens differ by index, lvl100 for entry 0 and lvl101 for entry 1, so a token shows which
  // entry was used.
  for (int i = 0; i < PublisherSettings::kLevelTokenCount; ++i) s.levelTokens[size_t(i)] = "lvl" + std::to_string(100 + i);
  for (int i = 0; i < PublisherSettings::kRewardedTokenCount; ++i) s.rewardedTokens[size_t(i)] = "rwd" + std::to_string(100 + i);
  s.houseAdSeconds = 3;
  s.houseAdLoadSeconds = 0.5f;
  return s;
}

class ServicesFixture : public ProfileFixture {
 protected:
  ServicesFixture() : ProfileFixture("yoink-services") {}
  void SetUp() override {
    ProfileFixture::SetUp();
    StartEngine();
  }

  PublisherServices& Install(PublisherBoot boot = {}, PublisherSettings settings = TestSettings()) {
    // Replaces any folder the caller put in boot.
    boot.profileDir = dir_.string();
    return PublisherServices::Install(*engine_, boot, std::move(settings));
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60.0f);
  }
  void Seconds(float s) { engine_->Run(s); }
  std::string WriteFile(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }
};

}  // namespace yoink::testing
