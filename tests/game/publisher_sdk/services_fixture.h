#pragma once
// A real headless engine with a preference store on a temporary profile folder and
// the publisher services installed on it, for the services-layer tests.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/publisher_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace yoink::testing {

inline PublisherSettings TestSettings() {
  PublisherSettings s;
  s.gameStorePage = "https://store.example.com/app/yoink";
  s.developerStorePage = "https://store.example.com/developer/korvo";
  s.privacyPage = "https://korvo.example.com/privacy";
  for (int i = 0; i < PublisherSettings::kLevelTokenCount; ++i) s.levelTokens[size_t(i)] = "lvl" + std::to_string(100 + i);
  for (int i = 0; i < PublisherSettings::kRewardedTokenCount; ++i) s.rewardedTokens[size_t(i)] = "rwd" + std::to_string(100 + i);
  s.houseAdSeconds = 3;
  s.houseAdLoadSeconds = 0.5f;
  return s;
}

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> n{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("yoink-services-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(dir_);
    StartEngine();
  }
  void TearDown() override { StopEngine(); std::filesystem::remove_all(dir_); }

  // A launch on the same profile folder.
  void StartEngine() {
    EngineOptions o;
    o.logToStderr = false;
    engine_ = std::make_unique<Engine>(o);
    capture_ = std::make_unique<LogCapture>(engine_->GetLog());
    store_ = std::make_unique<PreferenceStore>((dir_ / "prefs.db").string(), engine_->GetLog());
    engine_->SetPreferences(store_.get());
    SectionSettings::Bind(store_.get());
  }
  void StopEngine() {
    if (!engine_) return;
    engine_->GetScene().Clear();
    SectionSettings::Bind(nullptr);
    engine_->SetPreferences(nullptr);
    store_.reset();
    capture_.reset();
    engine_.reset();
  }

  PublisherServices& Install(PublisherBoot boot = {}, PublisherSettings settings = TestSettings()) {
    boot.profileDir = dir_.string();
    return PublisherServices::Install(*engine_, boot, std::move(settings));
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60.0f);
  }
  void Seconds(float s) { engine_->Run(s); }
  std::string WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<LogCapture> capture_;
  std::unique_ptr<PreferenceStore> store_;
};

}  // namespace yoink::testing
