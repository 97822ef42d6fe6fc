// The publisher services' screens and the game's scenario commands, played through
// a real headless game: the consent dialog gating the analytics file, house ads
// paying only when watched, the ads modes, and malformed lines.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scenario/game_host.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_run.h"
#include "game/ads/ads_components.h"
#include "game/ads/ads_manager.h"
#include "game/ads/bridge.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/publisher_sdk/services_boot.h"
#include "game/scenario/game_scenario_commands.h"
#include "tests/helpers/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace yoink {

// Stands in for the screens that ask for rewarded videos and send events.
class RewardProbe : public Component {
  YOINK_COMPONENT(RewardProbe)
 public:
  int rewards = 0;
  bool ready = false;

  static void Describe(TypeBuilder<RewardProbe>& t) {
    t.Field("rewards", &RewardProbe::rewards)
        .Field("ready", &RewardProbe::ready)
        .Method("Show", &RewardProbe::Show)
        .Method("Send", &RewardProbe::Send)
        .Method("Promo", &RewardProbe::Promo)
        .Method("NoPromo", &RewardProbe::NoPromo);
  }
  void Promo() { OrvelCrosspromo::Play(); }
  void NoPromo() { OrvelCrosspromo::Close(); }
  void Show(std::string placement) {
    Ref<RewardProbe> self(this);
    Bridge::instance()->ShowReward([self] { if (self) ++self->rewards; }, placement);
  }
  void Send(std::string eventId) { OrvelAnalytics::NewDesignEvent(eventId); }
  void Update() override { ready = OrvelMediation::IsRewardedReady(); }
};

namespace {

namespace fs = std::filesystem;

struct Played {
  int exitCode = -1;
  std::string report;
  std::vector<std::string> opened;  // addresses handed to the opener
};

// Plays a script the way the app's headless front end does: every boot installs
// the services from the boot settings, before anything else; a Bridge, an
// AdsManager and the probe stand where the main scene will put the screens.
Played Play(const std::string& scriptFile, const std::string& text, const std::string& profile) {
  Played p;
  SceneHost host([&](Engine& e, const BootSettings& boot) {
    RegisterServicesComponents(e.Components());
    e.Components().Register<RewardProbe>();
    InstallPublisherServices(e, boot, std::chrono::steady_clock::now()).SetUrlOpener([&](const std::string& url) {
      p.opened.push_back(url);
      return true;
    });
    GameObject* ads = e.GetScene().CreateObject("Ads");
    ads->AddComponent<Bridge>();
    ads->AddComponent<AdsManager>();
    ads->AddComponent<RewardProbe>();
  });
  ScenarioCommands commands;
  AddStandardCommands(commands);
  AddGameCommands(commands);
  std::ostringstream report;
  ScenarioOptions o;
  o.profileDir = profile;
  o.report = &report;
  {
    ScenarioRun run(host, commands, o);
    p.exitCode = scriptFile.empty() ? run.RunText(text, "test.txt") : run.RunFile(scriptFile);
  }
  p.report = report.str();
  return p;
}

std::string Script(const std::string& name) { return std::string(YOINK_FIXTURES_DIR) + "/../scenarios/" + name; }

class ServicesScenario : public ::testing::Test {
 protected:
  const test::TempFolder folder_{"yoink-services-scenario"};
  const fs::path profile_ = folder_.Path();
};

TEST_F(ServicesScenario, DeclinedConsentWritesNoAnalyticsFile) {
  Played p = Play(Script("services_consent_decline.txt"), "", profile_.string());
  EXPECT_EQ(p.exitCode, 0) << p.report;
  EXPECT_FALSE(fs::exists(profile_ / "analytics.jsonl"));
}

TEST_F(ServicesScenario, AcceptedConsentRecordsEventsSentBeforeAndAfter) {
  Played p = Play(Script("services_consent_accept.txt"), "", profile_.string());
  EXPECT_EQ(p.exitCode, 0) << p.report;
  std::ifstream file(profile_ / "analytics.jsonl");
  ASSERT_TRUE(file) << "no analytics.jsonl in the profile";
  const std::string written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Sent while the question was open, after the answer, and on the next launch.
  for (const char* event : {"Before:Answer", "After:Answer", "Next:Launch"})
    EXPECT_NE(written.find(event), std::string::npos) << event << " is not in analytics.jsonl:\n" << written;
}

TEST_F(ServicesScenario, HouseAdsPayOnlyWhenWatchedAndModesHold) {
  Played p = Play(Script("services_ads.txt"), "", profile_.string());
  EXPECT_EQ(p.exitCode, 0) << p.report;
}

TEST_F(ServicesScenario, CrossPromoBannerOpensTheDeveloperPage) {
  Played p = Play({},
                  "boot\nconsent accept\nexpect inactive CrossPromo\ncall RewardProbe.Promo\nwait 1f\n"
                  "expect active CrossPromo\nclick Play\ncall RewardProbe.NoPromo\nwait 1f\nexpect inactive CrossPromo\n",
                  profile_.string());
  EXPECT_EQ(p.exitCode, 0) << p.report;
  EXPECT_EQ(p.opened, std::vector<std::string>{"https://store.example.com/developer/korvo"});
}

TEST_F(ServicesScenario, EventsCountFromTheFirstBootOfTheRun) {
  // An earlier session on the same profile left events behind.
  Played first = Play({}, "boot\nconsent accept\ncall RewardProbe.Send Old:Event\n", profile_.string());
  ASSERT_EQ(first.exitCode, 0) << first.report;
  Played second = Play({},
                       "boot\nexpect no-event Old:Event\ncall RewardProbe.Send New:Event\n"
                       "quit\nboot\nexpect events New:Event 1\n",
                       profile_.string());
  EXPECT_EQ(second.exitCode, 0) << second.report;
}

TEST_F(ServicesScenario, BadLinesSayWhatWasExpected) {
  struct Case {
    std::string script;
    std::string message;  // the start of the report
  };
  const std::vector<Case> cases = {
      {"ads sometimes", "test.txt:1: ads sometimes: expected an ads mode load, ready, never or fail, found 'sometimes'"},
      {"remote BonusLevels notjson", "test.txt:1: remote BonusLevels notjson: expected a JSON value for KEY BonusLevels"},
      {"ad skip", "test.txt:1: ad skip: expected ad finish or ad close, found 'skip'"},
      {"consent maybe", "test.txt:1: consent maybe: expected consent accept or consent decline, found 'maybe'"},
      {"expect progression Begin 01", "test.txt:1: expect progression Begin 01: expected a progression status Start, Complete or Fail, found 'Begin'"},
      {"expect events Hint:Used many", "test.txt:1: expect events Hint:Used many: expected a whole number for COUNT, found 'many'"},
      {"ad close", "test.txt:1: ad close: expected a running game (boot first), found none"},
      {"boot\nad finish", "test.txt:2: ad finish: expected a house ad on screen, found none playing"},
      {"boot\nconsent accept\nconsent decline", "test.txt:3: consent decline: expected the consent dialog on screen, found consent already answered"},
      {"boot\nexpect event Never:Sent", "test.txt:2: expect event Never:Sent: expected a design event Never:Sent, found no design events recorded"},
      {"boot\nconsent accept\ncall RewardProbe.Send A:B\nexpect event A:B 3",
       "test.txt:4: expect event A:B 3: expected a design event A:B with value 3, found A:B with values 0"},
      {"follow-hint fast", "test.txt:1: follow-hint fast: expected a number for SPEED, found 'fast'"},
      {"follow-hint -2", "test.txt:1: follow-hint -2: expected a SPEED above 0 (world units a second), found '-2'"},
      {"boot\nfollow-hint", "test.txt:2: follow-hint: expected a hand in the level on screen, found none"},
      {"boot\nconsent accept\ncall Bridge.SendEventLoadLevel 4\nexpect progression Fail 04",
       "test.txt:4: expect progression Fail 04: expected a progression event Fail 04, found only Start 04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Played p = Play({}, c.script, {});
    EXPECT_EQ(p.exitCode, 1);
    EXPECT_EQ(p.report.rfind(c.message, 0), 0u) << p.report;
  }
}

}  // namespace
}  // namespace yoink
