#pragma once
// GameConfig: the game's tunable switches (level order, bonus and flame levels,
// sponsored campaigns, daily and anchor rewards, the holiday decoration). A few are
// editor fields, the rest arrive from remote configuration once, by one of two
// paths chosen by EnableFirebaseRC:
//   off: wait for the publisher SDK's remote configuration module and read the keys
//        through OrvelRemoteConfig;
//   on:  wait for the analytics back-end module, then drive the remote configuration
//        service directly: defaults, fetch (after 0.3 s), activate, read.
// Either way isInitialized becomes true and the onInitialized subscribers are called
// once, then forgotten; later notices change nothing, and a subscriber added after
// that is never called (check isInitialized first).
//
// One instance, GameConfig::inst, set when it wakes; a second one destroys its object.
// Integer keys are read as 64 bits and clamped to 32 bits (with a warning), so an
// out-of-range value never wraps into a small one.

#include "engine/core/callback.h"
#include "engine/core/component.h"

#include <string_view>

namespace yoink {

struct RemoteTask;

class GameConfig : public Component {
  YOINK_COMPONENT(GameConfig)
 public:
  static void Describe(TypeBuilder<GameConfig>& t);

  static constexpr std::string_view BalancedLevelsProperty = "BalancedLevels";
  static constexpr std::string_view BonusLevelsProperty = "BonusLevels";
  static constexpr std::string_view FlameLevelProperty = "FlameLevel";
  static constexpr std::string_view MonetizrProperty = "Monetizr";
  static constexpr std::string_view HalloweenProperty = "IsHalloween";
  // 1: the bonus slots play the snap-dots cycle instead of the BonusLevels one.
  static constexpr std::string_view SnapDotsLevelsProperty = "SnapDotsLevels";

  static GameConfig* inst;

  bool isInitialized = false;
  Callback<> onInitialized;

  bool EnableFirebaseRC = false;
  bool useAnchorPointReward = false;
  bool useDailyReward = false;
  bool isHalloween = false;
  int balancingVersion = 0;
  bool useBalancedLevels = false;
  int bonusLevels = 0;
  bool useFlameLevel = false;
  bool useSnapDotsLevels = false;
  bool useMonetizr = false;

  void Awake() override;
  void OnDestroy() override;

  // Publisher SDK path: the remote configuration module is ready (flag ignored).
  void OnRemoteSettingsUpdate(bool value);
  // Direct path: the analytics back-end is ready (status ignored).
  void InitializeFirebaseRC(bool status);
  void FetchData(const RemoteTask& task);
  void FetchDataWithDelay();
  void FetchComplete(const RemoteTask& fetchTask);
  void OnFirebaseRCValuesFetched();

 private:
  void Announce();
  bool subscribed_ = false;
};

}  // namespace yoink
