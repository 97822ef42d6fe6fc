/*
 * Routes the game's static calls to whichever services are installed at the moment of the call.
 * S() is looked up afresh each time and nothing is cached, so the facades follow the services as
 * they come and go. Functions that must return a reference fall back to static objects, which stay
 * valid after the call. Integer settings take one more step, the narrowing from 64 to 32 bits.
 */
#include "game/publisher_sdk/orvel_sdk.h"

#include "game/publisher_sdk/publisher_services.h"

#include <limits>

namespace yoink {

namespace {

PublisherServices* S() { return PublisherServices::Current(); }

// Stand-ins handed out while no services are installed: their notices count as
// already fired, so nothing subscribed to them is ever kept or called.
OrvelModuleCallbacks& ClosedModule() {
  static OrvelModuleCallbacks m;
  // Repeating this on each call does no harm: the notice stays fired, and success_ is never set,
  // so Succeeded() reads false.
  m.OnInitialized.Close();
  return m;
}

}  // namespace

int32_t RemoteValueTo32(std::string_view key, int64_t value, Log* log) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Compared in 64 bits, before any narrowing: 2147483648 becomes 2147483647, and -3000000000
  // becomes -2147483648.
  if (value >= lo && value <= hi) return static_cast<int32_t>(value);
  const int32_t clamped = static_cast<int32_t>(value < lo ? lo : hi);
  if (log) log->Warning("Remote config: \"{}\" = {} does not fit in 32 bits; using {}", key, value, clamped);
  return clamped;
}

bool OrvelMediation::IsRewardedReady() { return S() && S()->Mediation().IsRewardedReady(); }

void OrvelMediation::ShowRewarded(Callback<bool> rewardedCallback, const std::string& placementName) {
  // The mediation's bool result is not passed on; a refusal reaches the caller through the
  // callback. Without services the callback is dropped uncalled.
  if (S()) S()->Mediation().ShowRewarded(std::move(rewardedCallback), placementName);
}

OrvelMediationCallbacks& OrvelMediation::Callbacks() {
  // Handlers added here stay here and do not move to services installed later, so subscribe once
  // the services exist.
  static OrvelMediationCallbacks detached;  // never fires
  return S() ? S()->Mediation().Callbacks() : detached;
}

void OrvelAnalytics::NewDesignEvent(std::string_view eventId, double eventValue) {
  if (S()) S()->Analytics().NewDesignEvent(eventId, eventValue);
}

void OrvelAnalytics::NewProgressionEvent(LevelStatus status, std::string_view prog01, int score) {
  if (S()) S()->Analytics().NewProgressionEvent(status, prog01, score);
}

int32_t OrvelRemoteConfig::GetIntValue(std::string_view key) {
  // Callers cannot tell this 0 from a configured 0.
  if (!S()) return 0;
  return RemoteValueTo32(key, S()->RemoteConfig().GetLong(key), &S()->GetLog());
}

std::string OrvelRemoteConfig::GetStringValue(std::string_view key) {
  return S() ? S()->RemoteConfig().GetString(key) : std::string();
}

OrvelModuleCallbacks& OrvelRemoteConfig::Callbacks() { return S() ? S()->RemoteConfigModule() : ClosedModule(); }

RemoteDefaults OrvelRemoteConfigManager::ValuesDictionary() {
  return S() ? S()->RemoteDefaultValues() : RemoteDefaults{};
}

OrvelModuleCallbacks& OrvelFireBase::Callbacks() { return S() ? S()->AnalyticsModule() : ClosedModule(); }

// Hands out the service itself, so callers must test for null and should not keep the pointer
// beyond the services' life.
RemoteConfigService* OrvelFireBase::RemoteConfig() { return S() ? &S()->RemoteConfig() : nullptr; }

OrvelGdprCallbacks& OrvelUserConsent::GDPRCallbacks() { return S() ? S()->ConsentModule() : ClosedModule(); }

void OrvelLocalNotifications::Initialize() {
  if (S()) S()->InitializeNotifications();
}

OneShotEvent& OrvelLocalNotifications::OnInitialized() {
  return S() ? S()->NotificationsModule().OnInitialized : ClosedModule().OnInitialized;
}

void OrvelCrosspromo::Play() {
  if (S()) S()->PlayCrossPromo();
}

void OrvelCrosspromo::Close() {
  if (S()) S()->CloseCrossPromo();
}

void OrvelAppPerformance::Start() {
  if (S()) S()->StartPerformance();
}

void OrvelAppPerformance::MarkStartupEnd() {
  if (S()) S()->MarkStartupEnd();
}

void OrvelAttribution::TrackEvent(std::string_view token) {
  // Attribution has no service of its own; its tokens go through the analytics service.
  if (S()) S()->Analytics().TrackAttribution(token);
}

}  // namespace yoink
