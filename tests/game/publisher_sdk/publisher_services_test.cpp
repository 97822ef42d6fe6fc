// The desktop publisher services on a real headless engine: remote values and their
// garbage, failed fetches, consent and the analytics files, ready notices, house
// ads, page opening and the installation token.

#include "tests/game/publisher_sdk/services_fixture.h"

#include "game/publisher_sdk/orvel_sdk.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace yoink::testing {
namespace {

using PublisherSdkServices = ServicesFixture;

// Values come straight from the boot options, with no file involved. A usable value must also read
// without a warning, which is why each case states both the result and whether a warning is due.
TEST_F(PublisherSdkServices, RemoteReadsFallBackToDefaultsOnGarbage) {
  PublisherBoot boot;
  // The parser keeps 18446744073709551615 as an unsigned 64-bit number and turns the longer
  // FlameLevel into a double, so the two oversized values reach the service as different types.
  boot.remoteConfigValues = nlohmann::json::parse(R"({
    "BonusLevels": "abc", "FlameLevel": 99999999999999999999999, "Monetizr": 18446744073709551615,
    "IsHalloween": "7", "BalancedLevels": {"a": 1}, "Extra": 4294967297, "Neg": "-12", "Plus": "+3"})");
  PublisherServices& s = Install(boot);
  Frames(20);
  ASSERT_EQ(s.RemoteConfig().Status(), LastFetchStatus::Success);
  ASSERT_TRUE(s.RemoteConfigModule().OnInitialized.Succeeded());
  RemoteConfigService& rc = s.RemoteConfig();
  struct Case { const char* key; int64_t expected; bool warns; };
  const Case cases[] = {
      {"BonusLevels", 1, true},   // text that is no number: the default
      {"FlameLevel", 1, true},    // beyond 64 bits: the default
      {"Monetizr", 0, true},      // beyond int64: the default
      {"IsHalloween", 7, false},  // text holding a whole number
      {"Extra", 4294967297, false},
      {"Neg", -12, false},
      {"Plus", 0, true},          // no such default: 0
      {"Missing", 0, true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a warning found below belongs to this read and not to an earlier
    // one.
    capture_->Clear();
    EXPECT_EQ(rc.GetLong(c.key), c.expected) << c.key;
    EXPECT_EQ(capture_->Contains(LogLevel::Warning, std::string("\"") + c.key + "\""), c.warns) << c.key;
  }
  capture_->Clear();
  EXPECT_EQ(rc.GetString("BalancedLevels"), "0");  // an object: the default text
  EXPECT_TRUE(capture_->Contains(LogLevel::Warning, "\"BalancedLevels\" = {\"a\":1}"));
  EXPECT_EQ(rc.GetString("Extra"), "4294967297");
  // 4294967297 is 2^32 + 1, and its low 32 bits alone would give 1. GetLong returns it whole; the
  // int read stops at the largest int.
  EXPECT_EQ(OrvelRemoteConfig::GetIntValue("Extra"), 2147483647);  // clamped, not wrapped to 1
}

// One file does not exist and the other breaks off in the middle of a value. Both must end the
// same way: status Failure, an error with the path, and defaults for the reads.
TEST_F(PublisherSdkServices, FetchFromMissingOrMalformedFileFailsNamingIt) {
  for (const std::string& file : {(dir_ / "absent.json").string(), WriteFile("bad.json", "{ \"BonusLevels\": ")}) {
    // The fixture has already started an engine. A fresh one for each file means that the status
    // and the one-shot notice begin unfired.
    StopEngine();
    StartEngine();
    PublisherBoot boot;
    boot.remoteConfigFile = file;
    PublisherServices& s = Install(boot);
    Frames(20);
    EXPECT_EQ(s.RemoteConfig().Status(), LastFetchStatus::Failure) << file;
    EXPECT_TRUE(capture_->Contains(LogLevel::Error, file)) << file;
    // The module still reports (flag false) and the defaults are read.
    EXPECT_TRUE(s.RemoteConfigModule().OnInitialized.HasFired());
    // A failed fetch still fires the notice, with false, so whoever waits for this module is not
    // left waiting.
    EXPECT_FALSE(s.RemoteConfigModule().OnInitialized.Succeeded());
    EXPECT_EQ(OrvelRemoteConfig::GetIntValue("BonusLevels"), 1);
  }
}

// What a broken download or a hostile fetch may deliver: the game starts, the fetch
// fails naming the file (or the value is refused with a warning), defaults are read.
TEST_F(PublisherSdkServices, HostileRemoteValuesNeverStopTheGame) {
  struct Case {
    const char* name;
    std::string file;    // fetched from this file
    const char* logged;  // a fragment of the error
  };
  // 1e400 is beyond the largest double, about 1.8e308. In the nested file 256 levels are allowed,
  // so the 257th bracket, at column 257, is the first refused. The large file holds only spaces
  // and still gets the size message, so its length is judged before its content.
  const Case cases[] = {
      {"a number beyond a double", WriteFile("huge.json", R"({"BonusLevels": 1e400})"), "huge.json: number overflow parsing '1e400'"},
      {"100000 nested arrays", WriteFile("deep.json", std::string(100'000, '[') + std::string(100'000, ']')),
       "deep.json: line 1, column 257: nested deeper than 256 levels"},
      {"a file far too large", WriteFile("large.json", std::string(RemoteConfigService::kMaxSourceBytes + 10, ' ')),
       "large.json is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    StopEngine();
    StartEngine();
    PublisherBoot boot;
    boot.remoteConfigFile = c.file;
    Install(boot);
    Frames(20);
    EXPECT_TRUE(capture_->Contains(LogLevel::Error, c.logged)) << c.name;
    EXPECT_EQ(OrvelRemoteConfig::GetIntValue("BonusLevels"), 1) << c.name;  // the default
  }
}

// A deep value that did arrive (through the service's own reads) is shown in its
// warning by a short picture, never dumped level by level.
TEST_F(PublisherSdkServices, WarningsShowDeepValuesByAShortPicture) {
  nlohmann::json deep = 1;
  // Each pass wraps the value in one more array, 200 in all, far past the 32 levels at which the
  // warning cuts its picture short. Moving avoids copying the whole nest on every pass.
  for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({std::move(deep)});
  PublisherBoot boot;
  boot.remoteConfigValues = nlohmann::json{{"BonusLevels", std::move(deep)}};
  Install(boot);
  Frames(20);
  EXPECT_EQ(OrvelRemoteConfig::GetIntValue("BonusLevels"), 1);
  EXPECT_TRUE(capture_->Contains(LogLevel::Warning, "\"BonusLevels\" = [[[... (nested deeper than 32)"));
}

// Until there is an answer, the consent step stays open and events are only held. A refusal also
// completes the step, so the game can go on.
TEST_F(PublisherSdkServices, ConsentGatesTheAnalyticsFiles) {
  PublisherServices& s = Install();
  bool ready = false;
  OrvelUserConsent::GDPRCallbacks().OnInitialized += [&](bool) { ready = true; };
  OrvelAnalytics::NewDesignEvent("BeforeAnswer", 0);
  Frames(5);
  EXPECT_FALSE(ready);  // waits for the answer
  EXPECT_TRUE(s.ConsentPending());
  s.AnswerConsent(false);
  OrvelAnalytics::NewDesignEvent("AfterDecline", 2);
  OrvelAttribution::TrackEvent("abc123");
  Frames(1);
  EXPECT_TRUE(ready);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "analytics.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "attribution.jsonl"));
  // Declining keeps events out of the files, not out of the in-memory counts: one event from
  // before the answer and one from after make 2.
  EXPECT_EQ(s.Analytics().CountDesign("BeforeAnswer") + s.Analytics().CountDesign("AfterDecline"), 2u);

  // Next launch: the earlier answer ends the consent step a frame after start-up.
  StopEngine();
  StartEngine();
  // Nobody answers this time. The refusal was kept from the earlier launch, and the step completes
  // from it alone.
  PublisherServices& again = Install();
  EXPECT_EQ(again.ConsentAnswer(), std::optional<bool>(false));
  Frames(1);
  EXPECT_TRUE(again.ConsentModule().OnInitialized.HasFired());
}

// The event sent before the answer is held back and written once consent is given, ahead of later
// ones, so the first line is the Start event. The file is read without running a frame, so the
// events must be written by then.
TEST_F(PublisherSdkServices, AcceptedConsentWritesEventsSentBeforeAndAfter) {
  PublisherServices& s = Install();
  OrvelAnalytics::NewProgressionEvent(LevelStatus::Start, "01", -1);
  s.AnswerConsent(true);
  OrvelAnalytics::NewDesignEvent("RVSuggested:Hint", 3);
  // Text that does not have the form of a token is refused with a warning and never recorded as
  // sent.
  OrvelAttribution::TrackEvent("NOT-A-TOKEN");
  std::ifstream in(dir_ / "analytics.jsonl");
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_EQ(nlohmann::json::parse(a)["label"], "01");
  EXPECT_EQ(nlohmann::json::parse(a)["status"], "Start");
  EXPECT_EQ(nlohmann::json::parse(b)["id"], "RVSuggested:Hint");
  EXPECT_TRUE(s.Analytics().AttributionTokens().empty());
  EXPECT_TRUE(capture_->Contains(LogLevel::Warning, "NOT-A-TOKEN"));
}

// Only the first Fire runs the handlers and returns true. A handler added afterwards is neither
// called nor stored, so code that must hear the notice has to subscribe before it fires.
TEST_F(PublisherSdkServices, ReadyNoticeFiresOnceAndDropsLateHandlers) {
  OneShotEvent e;
  int early = 0, late = 0;
  // Adds the flag itself, so the count also shows that the handler was given true.
  e += [&](bool ok) { early += ok; };
  EXPECT_TRUE(e.Fire(true));
  EXPECT_FALSE(e.Fire(true));
  e += [&](bool) { ++late; };
  e.Fire(true);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(e.HandlerCount(), 0u);
  // With no services installed a subscription is dropped, never kept dangling.
  int none = 0;
  // This test installs no services. The handler holds a reference to a local variable, so keeping
  // it would leave it pointing at a dead one after the test.
  OrvelRemoteConfig::Callbacks().OnInitialized += [&](bool) { ++none; };
  EXPECT_EQ(OrvelRemoteConfig::Callbacks().OnInitialized.HandlerCount(), 0u);
}

// An ad loads within 0.6 s, and after each show the next one has to load again. The reward depends
// on the countdown having ended, not on the ad having been shown.
TEST_F(PublisherSdkServices, HouseAdRewardsOnlyWhenWatched) {
  PublisherServices& s = Install();
  int rewards = 0, loaded = 0;
  OrvelMediation::Callbacks().OnRewardReceived += [&](std::string, OrvelReward, OrvelAdInfo) { ++rewards; };
  OrvelMediation::Callbacks().OnRewardedAdLoaded += [&](OrvelAdInfo) { ++loaded; };
  EXPECT_FALSE(OrvelMediation::IsRewardedReady());
  Seconds(0.6f);
  ASSERT_TRUE(OrvelMediation::IsRewardedReady());
  EXPECT_EQ(loaded, 1);

  // Closed before the countdown ends: nothing.
  OrvelMediation::ShowRewarded(nullptr, "HintRewarded");
  EXPECT_TRUE(s.Mediation().State().active);
  EXPECT_EQ(s.Mediation().State().placement, "HintRewarded");
  Seconds(1.0f);
  EXPECT_FALSE(s.Mediation().State().canClose);
  // Closing before canClose ends the show but pays nothing. The two frames give a wrongly sent
  // reward time to arrive before the count is read.
  s.Mediation().CloseHouseAd();
  Frames(2);
  EXPECT_EQ(rewards, 0);

  // Reloaded after the show; watched to the end and closed: one reward.
  Seconds(0.6f);
  EXPECT_EQ(loaded, 2);
  bool told = false;
  s.Mediation().ShowRewarded([&](bool ok) { told = ok; }, "SkipLevelRewarded");
  Seconds(3.1f);
  EXPECT_TRUE(s.Mediation().State().canClose);
  EXPECT_FLOAT_EQ(s.Mediation().State().secondsLeft, 0.0f);
  s.Mediation().CloseHouseAd();
  // The show has already been closed and paid for; a second finish must not pay again.
  s.Mediation().FinishHouseAd();  // nothing is playing any more
  Frames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(told);
}

// Never has no ad to offer, while Fail reports one as ready and then refuses to show it. Callers
// therefore have to check what ShowRewarded returns, even after IsRewardedReady said yes.
TEST_F(PublisherSdkServices, AdModesNeverAndFailPayNothing) {
  for (AdsMode mode : {AdsMode::Never, AdsMode::Fail}) {
    StopEngine();
    StartEngine();
    PublisherBoot boot;
    boot.adsMode = mode;
    PublisherServices& s = Install(boot);
    int rewards = 0;
    OrvelMediation::Callbacks().OnRewardReceived += [&](std::string, OrvelReward, OrvelAdInfo) { ++rewards; };
    Seconds(1.0f);
    EXPECT_EQ(OrvelMediation::IsRewardedReady(), mode == AdsMode::Fail);
    EXPECT_FALSE(s.Mediation().ShowRewarded(nullptr, "HintRewarded"));
    EXPECT_FALSE(s.Mediation().State().active);
    Frames(2);
    EXPECT_EQ(rewards, 0);
  }
}

// The opener is replaced by a recorder, so no browser starts and the test sees exactly which
// addresses got through. Using https is not enough: a host outside the settings is refused, and so
// is an address with a shell command added to it.
TEST_F(PublisherSdkServices, OpensOnlyHttpsPagesOfTheSettings) {
  PublisherServices& s = Install();
  std::vector<std::string> opened;
  s.SetUrlOpener([&](const std::string& u) { opened.push_back(u); return true; });
  const std::string refused[] = {"http://store.example.com/app/yoink", "https://evil.example.com/",
                                 "file:///etc/passwd", "https://store.example.com/app/yoink; rm -rf ~", ""};
  for (const std::string& url : refused) EXPECT_FALSE(s.OpenUrl(url)) << url;
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(s.OpenUrl("https://korvo.example.com/privacy"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://korvo.example.com/privacy"});
}

// The token lives in a file of its own that only its owner can access. It stays out of the log and
// the key store, and the next launch must read back the same one.
TEST_F(PublisherSdkServices, InstallationTokenIsKeptPrivatelyAndNeverLogged) {
  PublisherServices& s = Install();
  std::string first;
  // Set only on success, so a failed request leaves it unset and the length check below ends the
  // test.
  s.RemoteConfig().RequestInstallationToken([&](bool ok, const std::string& t) { if (ok) first = t; });
  Frames(1);
  ASSERT_EQ(first.size(), 32u);
  const auto file = dir_ / "installation_token";
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto perms = std::filesystem::status(file).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
  for (const LogLine& l : capture_->Lines()) EXPECT_EQ(l.text.find(first), std::string::npos) << l.text;

  StopEngine();
  StartEngine();
  std::string second;
  Install().RemoteConfig().RequestInstallationToken([&](bool, const std::string& t) { second = t; });
  Frames(1);
  EXPECT_EQ(second, first);
  EXPECT_FALSE(store_->HasKey("InstallationToken"));
}

// Every bad entry falls back on its own and the good ones beside it are kept. Each gets a warning
// that starts with the file and the key, and a key the settings do not know is reported too.
TEST_F(PublisherSdkServices, SettingsFileBadValuesWarnAndKeepDefaults) {
  Log& log = engine_->GetLog();
  const auto doc = nlohmann::json::parse(R"({
    "gameStorePage": "http://store.example.com/x", "privacyPage": "https://korvo.example.com/privacy",
    "levelTokens": ["abc123", "ABC123", 7], "houseAdSeconds": -1, "adsMode": "sometimes",
    "remoteConfigSource": "../../etc/passwd", "typo": 1})");
  PublisherSettings s = PublisherSettings::FromJson(doc, "publisher_settings.json", log);
  EXPECT_EQ(s.gameStorePage, "");
  EXPECT_EQ(s.privacyPage, "https://korvo.example.com/privacy");
  EXPECT_EQ(s.levelTokens[0], "abc123");
  // Tokens are checked for case: "abc123" is taken and "ABC123" is not. A refused one leaves its
  // slot blank instead of moving the later ones up, so positions still match levels.
  EXPECT_EQ(s.levelTokens[1], "");
  EXPECT_FLOAT_EQ(s.houseAdSeconds, 5.0f);
  EXPECT_EQ(s.adsMode, AdsMode::Load);
  EXPECT_EQ(s.remoteConfigSource, "");
  for (const char* key : {"gameStorePage: \"http://store.example.com/x\"", "levelTokens[1]: \"ABC123\"", "levelTokens[2]: 7",
                          "houseAdSeconds: -1", "adsMode: \"sometimes\"", "remoteConfigSource", "typo"})
    EXPECT_TRUE(capture_->Contains(LogLevel::Warning, std::string("publisher_settings.json: ") + key)) << key;
  // The shipped file is clean.
  capture_->Clear();
  PublisherSettings shipped = PublisherSettings::Load(engine_->GetResources(), log);
  // Not one line of any level may be logged, so a single bad entry in the shipped settings fails
  // here.
  EXPECT_TRUE(capture_->Lines().empty());
  EXPECT_EQ(shipped.levelTokens[15].size(), 6u);
  EXPECT_EQ(shipped.rewardedTokens[5].size(), 6u);
}

}  // namespace
}  // namespace yoink::testing
