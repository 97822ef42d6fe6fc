#pragma once
// The publisher services' own settings, read from content/Config/publisher_settings.json:
// the store and legal page addresses, the attribution event tokens of the level and
// rewarded-video milestones, how the desktop house ads behave, and where remote
// configuration values are fetched from.
//
// Loading never fails: a missing or malformed file is an error naming the file, and
// every setting keeps its default; a bad value is a warning naming the file, the key
// and the value, and that setting keeps its default. Defaults are deliberately inert:
// no page address (nothing opens), no token (no attribution event is sent).

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

class Log;
class Resources;

// How the desktop house ads behave: loaded after a short wait and again after each
// show (Load), always ready, never ready, or offered but failing every show.
enum class AdsMode { Load, Ready, Never, Fail };
// "load", "ready", "never", "fail" (the words scenario scripts use); nullopt otherwise.
std::optional<AdsMode> ParseAdsMode(std::string_view text);
std::string_view AdsModeName(AdsMode mode);

// Six lower-case letters or digits.
bool IsAttributionToken(std::string_view token);
// "https://" followed by a host and no spaces or control characters.
bool IsHttpsUrl(std::string_view url);

struct PublisherSettings {
  static constexpr int kLevelTokenCount = 16;
  static constexpr int kRewardedTokenCount = 6;
  static constexpr std::string_view kResourcePath = "Config/publisher_settings";

  std::string gameStorePage;       // the game's own page in the store
  std::string developerStorePage;  // the publisher's developer page in the store
  std::string privacyPage;         // the publisher's legal notice
  std::array<std::string, kLevelTokenCount> levelTokens;        // empty: none
  std::array<std::string, kRewardedTokenCount> rewardedTokens;  // empty: none
  float houseAdSeconds = 5.0f;      // countdown before a house ad may be closed with its reward
  float houseAdLoadSeconds = 1.0f;  // wait before a house ad becomes available
  AdsMode adsMode = AdsMode::Load;
  // A file name under content/Config holding fetched remote values; empty: none.
  std::string remoteConfigSource;

  // Reads the settings file from the content folder.
  static PublisherSettings Load(const Resources& resources, Log& log);
  // Reads a parsed settings document; `fileLabel` names it in messages.
  static PublisherSettings FromJson(const nlohmann::json& doc, const std::string& fileLabel, Log& log);

  // True when `url` is exactly one of the three page addresses (all https).
  bool IsSettingsUrl(std::string_view url) const;
};

}  // namespace yoink
