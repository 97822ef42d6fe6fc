// GameConfig on a real engine with the publisher services: both arrival paths, the
// string and integer rules of the remote keys, one-shot subscribers, failures.

#include "game/flow/game_config.h"

#include "tests/game/publisher_sdk/services_fixture.h"

#include <nlohmann/json.hpp>

namespace yoink::testing {
namespace {

// Feeds chosen remote values to a GameConfig on a headless engine, lets time run and checks the
// switches it ends up with. Make installs the publisher services with those values and then wakes
// a GameConfig, whose EnableFirebaseRC picks the direct path or the SDK path. The values arrive
// only as the engine steps, so a test subscribes or sets fields first, runs about a second, and
// asserts isInitialized before trusting the results.
class GameConfigTest : public ServicesFixture {
 protected:
  GameConfig* Make(bool direct, nlohmann::json remote, bool editorHalloween = false) {
    PublisherBoot boot;
    boot.remoteConfigValues = std::move(remote);
    Install(boot);
    GameObject* o = engine_->GetScene().CreateObject("Config");
    // The object stays inactive until both fields are set, so the component wakes with the chosen
    // path and the editor's Halloween value already in place.
    o->SetActive(false);
    auto* c = o->AddComponent<GameConfig>();
    c->EnableFirebaseRC = direct;
    c->isHalloween = editorHalloween;
    o->SetActive(true);
    return c;
  }
};

using GameConfigRules = GameConfigTest;

TEST_F(GameConfigRules, RemoteKeysReadByTheirRulesOnBothPaths) {
  // The expected fields cover all four keys, so a row also checks the defaults of the keys it
  // omits: balanced off, bonus 1, flame on, monetizr off.
  struct Case { nlohmann::json remote; bool balanced; int bonus; bool flame; bool monetizr; };
  // BalancedLevels is on only for text equal to "1", so "01" and "true" are off. The integer
  // switches are on only for 1, so FlameLevel 2 is off. Out-of-range numbers clamp rather than
  // wrap: 4294967297 cut to 32 bits would be 1 and turn FlameLevel on, but the row expects off,
  // and the negative one gives the lowest int.
  const Case cases[] = {
      {{{"BalancedLevels", "1"}}, true, 1, true, false},
      {{{"BalancedLevels", "true"}}, false, 1, true, false},
      {{{"BalancedLevels", "01"}}, false, 1, true, false},
      {{{"BalancedLevels", 1}}, true, 1, true, false},  // a number reads as its text
      {{{"FlameLevel", 2}, {"Monetizr", 1}, {"BonusLevels", 3}}, false, 3, false, true},
      {{{"FlameLevel", 4294967297LL}, {"BonusLevels", -4294967297LL}}, false, -2147483647 - 1, false, false},
      // "Off" as the publisher may send it reads as off, never as the default (on).
      {{{"BonusLevels", 0.0}, {"FlameLevel", false}}, false, 0, false, false},
      {{{"BonusLevels", "0"}, {"FlameLevel", "0.0"}}, false, 0, false, false},
      {{{"BonusLevels", 3.0}, {"FlameLevel", 1.0}, {"Monetizr", true}, {"BalancedLevels", 1.0}}, true, 3, true, true},
      {{{"BonusLevels", "2e0"}, {"FlameLevel", 1.5}}, false, 2, true, false},  // 1.5 is no whole number: default
      {{{"BonusLevels", "lots"}, {"Monetizr", nlohmann::json::array()}}, false, 1, true, false},  // garbage: defaults (last: its warning is checked below)
  };
  for (bool direct : {false, true}) {
    for (const Case& c : cases) {
      // Every case on each path gets a new engine, so no GameConfig or installed values carry over
      // from the case before.
      StopEngine();
      StartEngine();
      GameConfig* cfg = Make(direct, c.remote);
      Seconds(1.0f);
      const std::string what = (direct ? "direct " : "sdk ") + c.remote.dump();
      // Several rows expect values equal to the defaults, which would match even if nothing had
      // arrived. Stopping here when initialization did not happen keeps such rows from passing by
      // accident.
      ASSERT_TRUE(cfg->isInitialized) << what;
      EXPECT_EQ(cfg->useBalancedLevels, c.balanced) << what;
      EXPECT_EQ(cfg->bonusLevels, c.bonus) << what;
      EXPECT_EQ(cfg->useFlameLevel, c.flame) << what;
      EXPECT_EQ(cfg->useMonetizr, c.monetizr) << what;
      EXPECT_TRUE(capture_->Contains(direct ? "Firebase Config - Values fetched" : "GameConfig - OnRemoteSettingsUpdate()"));
    }
  }
  EXPECT_TRUE(capture_->Contains(LogLevel::Warning, "\"BonusLevels\" = \"lots\""));
}

TEST_F(GameConfigRules, HalloweenIsRemoteOnlyOnTheSdkPath) {
  // The remote value is the opposite of the editor value in both halves. Here remote 1 must turn
  // the editor's false into true, while below remote 0 must leave the editor's true alone.
  GameConfig* sdk = Make(false, {{"IsHalloween", 1}});
  Seconds(1.0f);
  EXPECT_TRUE(sdk->isHalloween);
  StopEngine();
  StartEngine();
  GameConfig* direct = Make(true, {{"IsHalloween", 0}}, /*editorHalloween=*/true);
  Seconds(1.0f);
  // Without this, isHalloween could still be true merely because the fetch had not finished.
  ASSERT_TRUE(direct->isInitialized);
  EXPECT_TRUE(direct->isHalloween);
  EXPECT_TRUE(capture_->Contains("Firebase: Fetching data..."));
  EXPECT_TRUE(capture_->Contains("Firebase: Remote data loaded and ready for use. Last fetch time "));
  EXPECT_TRUE(capture_->Contains("Firebase: installation token received"));
}

TEST_F(GameConfigRules, SubscribersCalledOnceAndLateOnesNever) {
  GameConfig* cfg = Make(true, nlohmann::json::object());
  int a = 0, b = 0, late = 0;
  // Subscribing after Make is early enough, because no frame has run yet and the values have not
  // arrived.
  cfg->onInitialized += [&] { ++a; };
  cfg->onInitialized += [&] { ++b; };
  Seconds(1.0f);
  ASSERT_TRUE(cfg->isInitialized);
  cfg->onInitialized += [&] { ++late; };
  // The remote object is empty, so reading the keys again would put this back to its default of
  // true. Setting it false makes a second read visible.
  cfg->useFlameLevel = false;
  cfg->OnFirebaseRCValuesFetched();  // a second readiness
  cfg->OnRemoteSettingsUpdate(true);
  Seconds(0.5f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(cfg->useFlameLevel);  // nothing re-read
}

TEST_F(GameConfigRules, FailedFetchLogsItsErrorAndStaysWaiting) {
  PublisherBoot boot;
  // Points the services at a file this test does not create, so the fetch fails instead of
  // returning an empty set of values.
  boot.remoteConfigFile = (dir_ / "nowhere.json").string();
  Install(boot);
  GameObject* o = engine_->GetScene().CreateObject("Config");
  o->SetActive(false);
  auto* cfg = o->AddComponent<GameConfig>();
  cfg->EnableFirebaseRC = true;
  int called = 0;
  // Subscribed before waking, so a call made at any point, even during activation, would be
  // counted.
  cfg->onInitialized += [&] { ++called; };
  o->SetActive(true);
  Seconds(1.0f);
  EXPECT_FALSE(cfg->isInitialized);
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(capture_->Contains(LogLevel::Error, "Firebase: FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
}

TEST_F(GameConfigRules, DuplicateDestroysItselfAndFirstStays) {
  GameConfig* first = Make(false, nlohmann::json::object());
  GameObject* dup = engine_->GetScene().CreateObject("Config2");
  // This object is active from the start, unlike the one in Make, and a GameConfig already exists
  // when the component is added.
  dup->AddComponent<GameConfig>();
  // The Ref turns false once the object is destroyed, whereas the raw dup pointer would dangle and
  // must not be used after the next frame.
  Ref<GameObject> dupRef(dup);
  Frames(1);
  EXPECT_FALSE(dupRef);
  EXPECT_EQ(GameConfig::inst, first);
  // The first instance must still finish its own fetch, which shows that the duplicate's removal
  // did not disturb it.
  Seconds(1.0f);
  EXPECT_TRUE(first->isInitialized);
  // Destroying the surviving instance has to reset the static pointer, or it would dangle into the
  // next scene or test.
  engine_->GetScene().Clear();
  EXPECT_EQ(GameConfig::inst, nullptr);
}

}  // namespace
}  // namespace yoink::testing
