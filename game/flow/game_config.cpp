/*
 * Turns remote values into the game's switches and then releases whoever waits for them. Awake
 * hooks one of two start signals; one leads straight to reading the values, the other through a
 * chain of asynchronous steps in which each callback starts the next. Both ends set isInitialized
 * before reading and call Announce last, so subscribers see finished values. A step that fails
 * ends the chain, leaving the switches as they were and the subscribers waiting.
 */
#include "game/flow/game_config.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/publisher_sdk/publisher_services.h"

namespace yoink {

GameConfig* GameConfig::inst = nullptr;

void GameConfig::Describe(TypeBuilder<GameConfig>& t) {
  t.Field("isInitialized", &GameConfig::isInitialized)
      .Field("EnableFirebaseRC", &GameConfig::EnableFirebaseRC)
      .Field("useAnchorPointReward", &GameConfig::useAnchorPointReward)
      .Field("useDailyReward", &GameConfig::useDailyReward)
      .Field("isHalloween", &GameConfig::isHalloween)
      .Field("balancingVersion", &GameConfig::balancingVersion)
      .Field("useBalancedLevels", &GameConfig::useBalancedLevels)
      .Field("bonusLevels", &GameConfig::bonusLevels)
      .Field("useFlameLevel", &GameConfig::useFlameLevel)
      .Field("useSnapDotsLevels", &GameConfig::useSnapDotsLevels)
      .Field("useMonetizr", &GameConfig::useMonetizr)
      .Method("FetchDataWithDelay", &GameConfig::FetchDataWithDelay);
}

void GameConfig::Awake() {
  // A duplicate leaves before it subscribes, so its later OnDestroy has nothing to undo.
  if (inst && inst != this) {
    GetScene().Destroy(&Object());
    return;
  }
  inst = this;
  // The game's one scene is never reloaded, so the holder lives for the whole run.
  if (EnableFirebaseRC)
    OrvelFireBase::Callbacks().OnInitialized += Callback<bool>::Member(this, &GameConfig::InitializeFirebaseRC);
  else
    OrvelRemoteConfig::Callbacks().OnInitialized += Callback<bool>::Member(this, &GameConfig::OnRemoteSettingsUpdate);
  subscribed_ = true;
}

void GameConfig::OnDestroy() {
  // A destroyed duplicate must not clear the pointer to the instance in use.
  if (inst != this) return;
  inst = nullptr;
  if (subscribed_) {
    // Both removals run whichever path Awake took, so cleanup does not depend on EnableFirebaseRC
    // still holding the value it had then.
    OrvelFireBase::Callbacks().OnInitialized -= Callback<bool>::Member(this, &GameConfig::InitializeFirebaseRC);
    OrvelRemoteConfig::Callbacks().OnInitialized -= Callback<bool>::Member(this, &GameConfig::OnRemoteSettingsUpdate);
  }
}

void GameConfig::Announce() {
  // The list is moved out before the call, so a subscriber that edits onInitialized while running
  // does not change the list being run.
  Callback<> subscribers = std::move(onInitialized);
  onInitialized = {};
  subscribers();
}

void GameConfig::OnRemoteSettingsUpdate(bool) {
  if (isInitialized) return;
  isInitialized = true;
  // Only the exact text "1" turns this on; "true" or "01" leaves it off.
  useBalancedLevels = OrvelRemoteConfig::GetStringValue(BalancedLevelsProperty) == "1";
  bonusLevels = OrvelRemoteConfig::GetIntValue(BonusLevelsProperty);
  useFlameLevel = OrvelRemoteConfig::GetIntValue(FlameLevelProperty) == 1;
  useSnapDotsLevels = OrvelRemoteConfig::GetIntValue(SnapDotsLevelsProperty) == 1;
  useMonetizr = OrvelRemoteConfig::GetIntValue(MonetizrProperty) == 1;
  isHalloween = OrvelRemoteConfig::GetIntValue(HalloweenProperty) == 1;
  GetEngine().GetLog().Info("GameConfig - OnRemoteSettingsUpdate()");
  Announce();
}

void GameConfig::InitializeFirebaseRC(bool) {
  GetEngine().GetLog().Info("Firebase: Fetching data...");
  RemoteConfigService* rc = OrvelFireBase::RemoteConfig();
  if (!rc) return;
  Ref<GameConfig> self(this);  // every continuation checks the holder still exists
  rc->SetDefaults(OrvelRemoteConfigManager::ValuesDictionary(), [self](const RemoteTask& task) {
    if (self) self->FetchData(task);
  });
}

// The delayed call finds its target by name, so this string must match the one registered in
// Describe.
void GameConfig::FetchData(const RemoteTask&) { Invoke("FetchDataWithDelay", 0.3f); }

void GameConfig::FetchDataWithDelay() {
  RemoteConfigService* rc = OrvelFireBase::RemoteConfig();
  if (!rc) return;
  Ref<GameConfig> self(this);
  rc->Fetch(0, [self](const RemoteTask& task) {
    if (self) self->FetchComplete(task);
  });
}

void GameConfig::FetchComplete(const RemoteTask& fetchTask) {
  Log& log = GetEngine().GetLog();
  RemoteConfigService* rc = OrvelFireBase::RemoteConfig();
  // A completed task only means the fetch ended; whether it succeeded is checked separately
  // through the service's status below.
  if (!fetchTask.isCompleted || !rc) {
    log.Error("Firebase: Retrieval hasn't finished.");
    return;
  }
  if (rc->Status() != LastFetchStatus::Success) {
    log.Error("Firebase: FetchComplete was unsuccessful\n{}: {}", "LastFetchStatus", LastFetchStatusName(rc->Status()));
    return;
  }
  Ref<GameConfig> self(this);
  rc->Activate([self](const RemoteTask&) {
    // Both the holder and the service are looked up again, since either may be gone by the time
    // activation finishes.
    GameConfig* me = self.Get();
    RemoteConfigService* service = OrvelFireBase::RemoteConfig();
    if (!me || !service) return;
    const auto when = service->LastFetchTime();
    me->GetEngine().GetLog().Info("Firebase: Remote data loaded and ready for use. Last fetch time {}.",
                                  when ? when->ToText() : std::string("never"));
    me->OnFirebaseRCValuesFetched();
  });
}

void GameConfig::OnFirebaseRCValuesFetched() {
  if (isInitialized) return;
  RemoteConfigService* rc = OrvelFireBase::RemoteConfig();
  // Checked before isInitialized is set, so a missing service does not use up the single
  // initialization.
  if (!rc) return;
  isInitialized = true;
  Log& log = GetEngine().GetLog();
  Ref<GameConfig> self(this);
  // The token is a secret of the installation: only its arrival is logged.
  rc->RequestInstallationToken([self](bool ok, const std::string&) {
    if (ok && self) self->GetEngine().GetLog().Info("Firebase: installation token received");
  });
  useBalancedLevels = rc->GetString(BalancedLevelsProperty) == "1";
  bonusLevels = RemoteValueTo32(BonusLevelsProperty, rc->GetLong(BonusLevelsProperty), &log);
  // Clamping matters for the equality test: 4294967297 cut to its low 32 bits would be 1 and
  // switch this on, while clamped to 2147483647 it stays off.
  useFlameLevel = RemoteValueTo32(FlameLevelProperty, rc->GetLong(FlameLevelProperty), &log) == 1;
  useSnapDotsLevels = RemoteValueTo32(SnapDotsLevelsProperty, rc->GetLong(SnapDotsLevelsProperty), &log) == 1;
  useMonetizr = RemoteValueTo32(MonetizrProperty, rc->GetLong(MonetizrProperty), &log) == 1;
  log.Info("Firebase Config - Values fetched");
  Announce();
}

}  // namespace yoink
