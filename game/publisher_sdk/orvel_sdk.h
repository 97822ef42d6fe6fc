#pragma once
// The static facades through which the game calls the publisher's services. Each
// forwards to the installed PublisherServices (publisher_services.h). Before the
// services are installed, or after they went, calls do nothing and reads return
// "nothing" (not ready, 0, ""), and the ready notices count as already fired with
// failure, so a handler added then is dropped like any late handler.
//
// Main thread only; every event and callback arrives on the main thread.

#include "engine/core/callback.h"
#include "game/publisher_sdk/analytics_service.h"
#include "game/publisher_sdk/house_ad_mediation.h"
#include "game/publisher_sdk/module_callbacks.h"
#include "game/publisher_sdk/remote_config_service.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace yoink {

struct OrvelMediation {
  static bool IsRewardedReady();
  // The game passes no callback; the reward arrives by Callbacks().OnRewardReceived.
  static void ShowRewarded(Callback<bool> rewardedCallback, const std::string& placementName);
  static OrvelMediationCallbacks& Callbacks();
};

struct OrvelAnalytics {
  // `eventId` parts are joined by ":"; `eventValue` is 0 unless a count is sent.
  static void NewDesignEvent(std::string_view eventId, double eventValue = 0);
  // `score` -1: no score.
  static void NewProgressionEvent(LevelStatus status, std::string_view prog01, int score);
};

struct OrvelRemoteConfig {
  // The activated value as a 32-bit integer; a value beyond 32 bits is clamped to
  // the nearest 32-bit value, with a warning.
  static int32_t GetIntValue(std::string_view key);
  static std::string GetStringValue(std::string_view key);
  // Ready once the SDK's own fetch and activation are over (failed: flag false,
  // the defaults are read).
  static OrvelModuleCallbacks& Callbacks();
};

struct OrvelRemoteConfigManager {
  // The SDK's default values, key to value (content/Config/remote_defaults.json).
  static RemoteDefaults ValuesDictionary();
};

// The analytics back-end module, which the game's own remote configuration path waits for.
struct OrvelFireBase {
  static OrvelModuleCallbacks& Callbacks();
  // The remote configuration service the game drives itself on that path; null
  // before the services are installed.
  static RemoteConfigService* RemoteConfig();
};

struct OrvelUserConsent {
  static OrvelGdprCallbacks& GDPRCallbacks();
};

struct OrvelLocalNotifications {
  static void Initialize();
  static OneShotEvent& OnInitialized();
};

struct OrvelCrosspromo {
  static void Play();
  static void Close();
};

struct OrvelAppPerformance {
  static void Start();
  static void MarkStartupEnd();
};

struct OrvelAttribution {
  static void TrackEvent(std::string_view token);
};

// A 64-bit remote value as 32 bits: values beyond the range are clamped to
// INT32_MIN or INT32_MAX, with a warning naming the key and the value (`log` may be
// null). Plain truncation would turn 4294967297 into 1 and switch a feature on.
int32_t RemoteValueTo32(std::string_view key, int64_t value, Log* log);

}  // namespace yoink
