#pragma once
// SectionSettings: the game's lasting state (level progress, sound switches, daily
// bonus credits, shop ownership and selection, dark-mode progress, session and day
// counters), each property bound to one key of the preference store.
//
// Static by design: it reads and writes through the one store bound with Bind(),
// which the app does at boot. Every read and every write goes straight to that store;
// nothing is cached. With no store bound (before boot, or in a test that binds none)
// every read returns the property's default and every write is dropped silently.
//
// Kinds on disk: ints and text as declared below; a boolean is the int 1 (true) or
// 0 (false), and reads as true only when the stored int is exactly 1 (2 or -1 read as
// false). A missing key, or one stored as another kind, reads as the default.
// Nothing clamps: callers keep level numbers within 0..TotalLevel().
//
// Main thread only.

#include "engine/core/clock.h"
#include "game/flow/level_numbering.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

class PreferenceStore;

class SectionSettings {
 public:
  SectionSettings() = delete;

  // The stored key names. Each constant's name is the key as stored; several differ
  // from the property that uses them (LastOpenDate lives under FirstOpenDateKey).
  struct Key {
    static constexpr std::string_view SoundKey = "SoundKey";                              // SoundEnable
    static constexpr std::string_view MusicKey = "MusicKey";                              // MusicEnable
    static constexpr std::string_view LastLevelKey = "LastLevelKey";                      // LastLevel
    static constexpr std::string_view CurrentLevelKey = "CurrentLevelKey";                // CurrentLevel
    static constexpr std::string_view DailyRewardClaimedKey = "DailyRewardClaimedKey";    // DailyVIPRewardClaimed
    static constexpr std::string_view RemainingHintBonusKey = "RemainingHintBonusKey";    // RemainingHintBonus
    static constexpr std::string_view DailyHintCollectedKey = "DailyHintCollectedKey";    // DailyHintCollected
    static constexpr std::string_view DailyHintUsedKey = "DailyHintUsedKey";              // DailyHintUsed
    static constexpr std::string_view RemainingSkipBonusKey = "RemainingSkipBonusKey";    // RemainingSkipBonus
    static constexpr std::string_view DailySkipCollectedKey = "DailySkipCollectedKey";    // DailySkipCollected
    static constexpr std::string_view DailySkipUsedKey = "DailySkipUsedKey";              // DailySkipUsed
    static constexpr std::string_view MonetizrHintCollectedKey = "MonetizrHintCollectedKey";  // MonetizrHintCollected
    static constexpr std::string_view MonetizrSkipCollectedKey = "MonetizrSkipCollectedKey";  // MonetizrSkipCollected
    static constexpr std::string_view EnableCheatKey = "EnableCheatKey";                  // EnableCheat
    static constexpr std::string_view FirstOpenKey = "FirstOpenKey";                      // FirstOpen
    static constexpr std::string_view FirstOpenDateKey = "FirstOpenDateKey";              // LastOpenDate (!)
    static constexpr std::string_view FirstLaunchDateKey = "FirstLaunchDateKey";          // FirstOpenDate
    static constexpr std::string_view NbSessionKey = "NbSessionKey";                      // NbSessionPlayed
    static constexpr std::string_view NbDaysPlayedKey = "NbDaysPlayedKey";                // NbDaysPlayed
    static constexpr std::string_view CurrentDarkLevel = "CurrentDarkLevel";              // CurrentDarkLevel
    static constexpr std::string_view LastDarkLevel = "LastDarkLevel";                    // LastDarkLevel
    static constexpr std::string_view MaxDarkLevel = "MaxDarkLevel";                      // MaxDarkLevel
    static constexpr std::string_view ShopVisited = "ShopVisited";                        // ShopVisited
    static constexpr std::string_view ShopItemSelected = "ShopItemSelected";              // HandSkinSelected
    static constexpr std::string_view ThemeSelected = "ThemeSelected";                    // ThemeSelected
    static constexpr std::string_view DarkMode = "DarkMode";                              // DarkModeEnabled
    static constexpr std::string_view BonusLevel = "BonusLevel";                          // BonusLevelEnabled
    // Keyed families: prefix followed by the id in decimal ("Item_7", "Theme_-2").
    static constexpr std::string_view ItemPrefix = "Item_";    // HandSkinAcquired(id)
    static constexpr std::string_view ThemePrefix = "Theme_";  // ThemeAcquired(id)

    // Keys that other parts of the game read and write themselves (kind, default):
    static constexpr std::string_view CurrentLevelSave = "CurrentLevelSave";          // int 0, one-shot override
    static constexpr std::string_view PlayTime = "PlayTime";                          // float 0, seconds played
    static constexpr std::string_view MazeProgression = "MazeProgression";            // int 1
    static constexpr std::string_view DotsProgression = "DotsProgression";            // int 1
    static constexpr std::string_view LastBonusLevel = "LastBonusLevel";              // text ""
    static constexpr std::string_view HasRateKey = "HasRateKey";                      // bool false
    static constexpr std::string_view RateLevelKey = "RateLevelKey";                  // int 0
    static constexpr std::string_view NbWatchedRV = "NbWatchedRV";                    // int 0
    static constexpr std::string_view isFirstTime = "isFirstTime";                    // bool true
    static constexpr std::string_view DarkModeTutorialDone = "DarkModeTutorialDone";  // bool false
    static constexpr std::string_view DailyRewardLastDate = "DailyRewardLastDate";    // int 0, day of month
    static constexpr std::string_view IsTodayRewardClaimed = "IsTodayRewardClaimed";  // bool false
    static constexpr std::string_view DailyProcessId = "DailyProcessId";              // int 0, 0..4
  };

  // ---- the store. `store` is not owned and must outlive its binding; null unbinds.
  static void Bind(PreferenceStore* store);
  static PreferenceStore* BoundStore();

  // ---- booleans under any key, with the 1/0 rule above (for the raw keys of Key).
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);

  // ---- properties (default when the key is missing)
  static bool SoundEnable();  // true
  static void SetSoundEnable(bool v);
  static bool MusicEnable();  // true
  static void SetMusicEnable(bool v);

  static int32_t LastLevel();  // 1: highest level unlocked
  static void SetLastLevel(int32_t v);
  // The level Play loads. A non-zero CurrentLevelSave wins once: it is cleared to 0
  // and returned. Otherwise CurrentLevelKey, defaulting to LastLevel().
  static int32_t CurrentLevel();
  static void SetCurrentLevel(int32_t v);  // writes CurrentLevelKey only
  static constexpr int32_t TotalLevel() { return kLevelCount; }

  static bool DailyVIPRewardClaimed();  // false
  static void SetDailyVIPRewardClaimed(bool v);
  static int32_t RemainingHintBonus();  // 0 (holds 0 or 1)
  static void SetRemainingHintBonus(int32_t v);
  static int32_t DailyHintCollected();  // 0, lifetime count
  static void SetDailyHintCollected(int32_t v);
  static int32_t DailyHintUsed();  // 0, lifetime count
  static void SetDailyHintUsed(int32_t v);
  static int32_t RemainingSkipBonus();  // 0 (holds 0 or 1)
  static void SetRemainingSkipBonus(int32_t v);
  static int32_t DailySkipCollected();  // 0, lifetime count
  static void SetDailySkipCollected(int32_t v);
  static int32_t DailySkipUsed();  // 0, lifetime count
  static void SetDailySkipUsed(int32_t v);
  static int32_t MonetizrHintCollected();  // 0, lifetime count
  static void SetMonetizrHintCollected(int32_t v);
  static int32_t MonetizrSkipCollected();  // 0, lifetime count
  static void SetMonetizrSkipCollected(int32_t v);

  static bool EnableCheat();  // false
  static void SetEnableCheat(bool v);
  static bool FirstOpen();  // true
  static void SetFirstOpen(bool v);

  // Dates as text ("" when never written). The *DateTime forms write
  // LocalDateTime::ToText() and parse back; text that does not parse (or is missing)
  // reads as nullopt, as if the date had never been saved.
  static std::string LastOpenDate();  // previous launch, under FirstOpenDateKey
  static void SetLastOpenDate(std::string_view v);
  static std::optional<LocalDateTime> LastOpenDateTime();
  static void SetLastOpenDateTime(const LocalDateTime& v);
  static std::string FirstOpenDate();  // very first launch, under FirstLaunchDateKey
  static void SetFirstOpenDate(std::string_view v);
  static std::optional<LocalDateTime> FirstOpenDateTime();
  static void SetFirstOpenDateTime(const LocalDateTime& v);

  static int32_t NbSessionPlayed();  // 0
  static void SetNbSessionPlayed(int32_t v);
  static int32_t NbDaysPlayed();  // 1
  static void SetNbDaysPlayed(int32_t v);

  static int32_t CurrentDarkLevel();  // 0
  static void SetCurrentDarkLevel(int32_t v);
  static int32_t LastDarkLevel();  // 0
  static void SetLastDarkLevel(int32_t v);
  static int32_t MaxDarkLevel();  // 0
  static void SetMaxDarkLevel(int32_t v);

  static bool ShopVisited();  // false
  static void SetShopVisited(bool v);
  static int32_t HandSkinSelected();  // 0, under ShopItemSelected
  static void SetHandSkinSelected(int32_t v);
  static int32_t ThemeSelected();  // 0
  static void SetThemeSelected(int32_t v);
  static bool DarkModeEnabled();  // false, under DarkMode
  static void SetDarkModeEnabled(bool v);
  static bool BonusLevelEnabled();  // false, under BonusLevel
  static void SetBonusLevelEnabled(bool v);

  // ---- keyed families (false when never written)
  static bool HandSkinAcquired(int32_t id);  // "Item_<id>"
  static void SetHandSkinAcquired(int32_t id, bool value);
  static bool ThemeAcquired(int32_t id);  // "Theme_<id>"
  static void SetThemeAcquired(int32_t id, bool value);

  // ---- a new day has begun (decided at start-up): in this order, RemainingSkipBonus
  // and RemainingHintBonus to 0, DailyVIPRewardClaimed to false, NbDaysPlayed plus 1
  // (held at its largest value rather than wrapping). The lifetime hint and skip
  // counters are kept.
  static void ResetDailyBonuses();
};

}  // namespace yoink
