/*
 * Typed access to the game's saved values through one process-wide store pointer. Getters and
 * setters funnel into a few small helpers for ints and text, where the check for a bound store
 * sits; booleans travel as ints and dates as text on top of them. CurrentLevel is the exception
 * among the getters, because it can also write. Bind has to run before the first access that
 * matters, since a write made earlier is lost rather than queued.
 */
#include "game/flow/section_settings.h"

#include "engine/prefs/preference_store.h"

#include <limits>

namespace yoink {

namespace {

// Shared by every accessor below and held as a plain pointer. The store's owner has to call
// Bind(nullptr) before destroying it, or the next access goes through a dangling pointer.
PreferenceStore* gStore = nullptr;

int32_t ReadInt(std::string_view key, int32_t def) { return gStore ? gStore->GetInt(key, def) : def; }
void WriteInt(std::string_view key, int32_t v) {
  if (gStore) gStore->SetInt(key, v);
}
// An empty result covers a missing key, no store and a text saved as empty; callers cannot tell
// these apart.
std::string ReadText(std::string_view key) { return gStore ? gStore->GetString(key, {}) : std::string(); }
void WriteText(std::string_view key, std::string_view v) {
  if (gStore) gStore->SetString(key, v);
}
// Empty text returns before Parse sees it, and Parse's own result is passed on, so callers need a
// single check for both a missing and a malformed date.
std::optional<LocalDateTime> ReadDate(std::string_view key) {
  const std::string text = ReadText(key);
  if (text.empty()) return std::nullopt;
  return LocalDateTime::Parse(text);
}
// The sign is part of the key, so ids 2 and -2 are separate entries. Changing this format would
// orphan the ownership flags already saved.
std::string FamilyKey(std::string_view prefix, int32_t id) {
  std::string key(prefix);
  key += std::to_string(id);
  return key;
}

}  // namespace

// Swaps the pointer and moves no data: values written earlier stay in the store that was bound
// then.
void SectionSettings::Bind(PreferenceStore* store) { gStore = store; }
PreferenceStore* SectionSettings::BoundStore() { return gStore; }

// The default takes the same int form as a stored value: with defaultValue true and no key,
// ReadInt gives 1 and the comparison holds. A stored 2 gives false even then, because the default
// does not replace an int that is present.
bool SectionSettings::GetBool(std::string_view key, bool defaultValue) {
  return ReadInt(key, defaultValue ? 1 : 0) == 1;
}
void SectionSettings::SetBool(std::string_view key, bool value) { WriteInt(key, value ? 1 : 0); }

bool SectionSettings::SoundEnable() { return GetBool(Key::SoundKey, true); }
void SectionSettings::SetSoundEnable(bool v) { SetBool(Key::SoundKey, v); }
bool SectionSettings::MusicEnable() { return GetBool(Key::MusicKey, true); }
void SectionSettings::SetMusicEnable(bool v) { SetBool(Key::MusicKey, v); }

int32_t SectionSettings::LastLevel() { return ReadInt(Key::LastLevelKey, 1); }
void SectionSettings::SetLastLevel(int32_t v) { WriteInt(Key::LastLevelKey, v); }

// Two calls in a row can differ. With CurrentLevelSave at 5 and CurrentLevelKey at 12, the first
// call returns 5 and the second 12, so a caller that needs the level more than once should keep
// the result.
int32_t SectionSettings::CurrentLevel() {
  // CurrentLevelSave is a one-shot override: whoever set it gets that level once.
  const int32_t saved = ReadInt(Key::CurrentLevelSave, 0);
  if (saved != 0) {
    // CurrentLevelKey is left alone here, so the override does not become the saved current level.
    WriteInt(Key::CurrentLevelSave, 0);
    return saved;
  }
  // LastLevel() is an argument, so it is read even when CurrentLevelKey exists. With neither key
  // stored the result is 1.
  return ReadInt(Key::CurrentLevelKey, LastLevel());
}
// An override still waiting in CurrentLevelSave outranks the value written here at the next
// CurrentLevel call.
void SectionSettings::SetCurrentLevel(int32_t v) { WriteInt(Key::CurrentLevelKey, v); }

bool SectionSettings::DailyVIPRewardClaimed() { return GetBool(Key::DailyRewardClaimedKey, false); }
void SectionSettings::SetDailyVIPRewardClaimed(bool v) { SetBool(Key::DailyRewardClaimedKey, v); }
// These counters are plain reads and writes with no arithmetic: a caller that adds to one reads
// it, adds and writes it back.
int32_t SectionSettings::RemainingHintBonus() { return ReadInt(Key::RemainingHintBonusKey, 0); }
void SectionSettings::SetRemainingHintBonus(int32_t v) { WriteInt(Key::RemainingHintBonusKey, v); }
int32_t SectionSettings::DailyHintCollected() { return ReadInt(Key::DailyHintCollectedKey, 0); }
void SectionSettings::SetDailyHintCollected(int32_t v) { WriteInt(Key::DailyHintCollectedKey, v); }
int32_t SectionSettings::DailyHintUsed() { return ReadInt(Key::DailyHintUsedKey, 0); }
void SectionSettings::SetDailyHintUsed(int32_t v) { WriteInt(Key::DailyHintUsedKey, v); }
int32_t SectionSettings::RemainingSkipBonus() { return ReadInt(Key::RemainingSkipBonusKey, 0); }
void SectionSettings::SetRemainingSkipBonus(int32_t v) { WriteInt(Key::RemainingSkipBonusKey, v); }
int32_t SectionSettings::DailySkipCollected() { return ReadInt(Key::DailySkipCollectedKey, 0); }
void SectionSettings::SetDailySkipCollected(int32_t v) { WriteInt(Key::DailySkipCollectedKey, v); }
int32_t SectionSettings::DailySkipUsed() { return ReadInt(Key::DailySkipUsedKey, 0); }
void SectionSettings::SetDailySkipUsed(int32_t v) { WriteInt(Key::DailySkipUsedKey, v); }
int32_t SectionSettings::MonetizrHintCollected() { return ReadInt(Key::MonetizrHintCollectedKey, 0); }
void SectionSettings::SetMonetizrHintCollected(int32_t v) { WriteInt(Key::MonetizrHintCollectedKey, v); }
int32_t SectionSettings::MonetizrSkipCollected() { return ReadInt(Key::MonetizrSkipCollectedKey, 0); }
void SectionSettings::SetMonetizrSkipCollected(int32_t v) { WriteInt(Key::MonetizrSkipCollectedKey, v); }

bool SectionSettings::EnableCheat() { return GetBool(Key::EnableCheatKey, false); }
void SectionSettings::SetEnableCheat(bool v) { SetBool(Key::EnableCheatKey, v); }
bool SectionSettings::FirstOpen() { return GetBool(Key::FirstOpenKey, true); }
void SectionSettings::SetFirstOpen(bool v) { SetBool(Key::FirstOpenKey, v); }

// Moving these properties to the keys their names suggest would make existing saves lose or mix up
// their dates.
std::string SectionSettings::LastOpenDate() { return ReadText(Key::FirstOpenDateKey); }
void SectionSettings::SetLastOpenDate(std::string_view v) { WriteText(Key::FirstOpenDateKey, v); }
std::optional<LocalDateTime> SectionSettings::LastOpenDateTime() { return ReadDate(Key::FirstOpenDateKey); }
// Shares its key with the text form, so a write through either one replaces the other's value.
void SectionSettings::SetLastOpenDateTime(const LocalDateTime& v) { WriteText(Key::FirstOpenDateKey, v.ToText()); }
std::string SectionSettings::FirstOpenDate() { return ReadText(Key::FirstLaunchDateKey); }
void SectionSettings::SetFirstOpenDate(std::string_view v) { WriteText(Key::FirstLaunchDateKey, v); }
std::optional<LocalDateTime> SectionSettings::FirstOpenDateTime() { return ReadDate(Key::FirstLaunchDateKey); }
void SectionSettings::SetFirstOpenDateTime(const LocalDateTime& v) { WriteText(Key::FirstLaunchDateKey, v.ToText()); }

int32_t SectionSettings::NbSessionPlayed() { return ReadInt(Key::NbSessionKey, 0); }
void SectionSettings::SetNbSessionPlayed(int32_t v) { WriteInt(Key::NbSessionKey, v); }
// A missing key counts as 1, so the first ResetDailyBonuses on a new save stores 2.
int32_t SectionSettings::NbDaysPlayed() { return ReadInt(Key::NbDaysPlayedKey, 1); }
void SectionSettings::SetNbDaysPlayed(int32_t v) { WriteInt(Key::NbDaysPlayedKey, v); }

int32_t SectionSettings::CurrentDarkLevel() { return ReadInt(Key::CurrentDarkLevel, 0); }
void SectionSettings::SetCurrentDarkLevel(int32_t v) { WriteInt(Key::CurrentDarkLevel, v); }
int32_t SectionSettings::LastDarkLevel() { return ReadInt(Key::LastDarkLevel, 0); }
void SectionSettings::SetLastDarkLevel(int32_t v) { WriteInt(Key::LastDarkLevel, v); }
int32_t SectionSettings::MaxDarkLevel() { return ReadInt(Key::MaxDarkLevel, 0); }
void SectionSettings::SetMaxDarkLevel(int32_t v) { WriteInt(Key::MaxDarkLevel, v); }

bool SectionSettings::ShopVisited() { return GetBool(Key::ShopVisited, false); }
void SectionSettings::SetShopVisited(bool v) { SetBool(Key::ShopVisited, v); }
int32_t SectionSettings::HandSkinSelected() { return ReadInt(Key::ShopItemSelected, 0); }
void SectionSettings::SetHandSkinSelected(int32_t v) { WriteInt(Key::ShopItemSelected, v); }
int32_t SectionSettings::ThemeSelected() { return ReadInt(Key::ThemeSelected, 0); }
void SectionSettings::SetThemeSelected(int32_t v) { WriteInt(Key::ThemeSelected, v); }
bool SectionSettings::DarkModeEnabled() { return GetBool(Key::DarkMode, false); }
void SectionSettings::SetDarkModeEnabled(bool v) { SetBool(Key::DarkMode, v); }
bool SectionSettings::BonusLevelEnabled() { return GetBool(Key::BonusLevel, false); }
void SectionSettings::SetBonusLevelEnabled(bool v) { SetBool(Key::BonusLevel, v); }

// Ownership is one flag per id with no list of owned ids, so callers have to ask id by id.
bool SectionSettings::HandSkinAcquired(int32_t id) { return GetBool(FamilyKey(Key::ItemPrefix, id), false); }
void SectionSettings::SetHandSkinAcquired(int32_t id, bool value) { SetBool(FamilyKey(Key::ItemPrefix, id), value); }
bool SectionSettings::ThemeAcquired(int32_t id) { return GetBool(FamilyKey(Key::ThemePrefix, id), false); }
void SectionSettings::SetThemeAcquired(int32_t id, bool value) { SetBool(FamilyKey(Key::ThemePrefix, id), value); }

// Nothing here checks that a day has passed: a second call on the same day counts another day, so
// the caller must decide once.
void SectionSettings::ResetDailyBonuses() {
  // The order matters if the app dies part-way: the credits go before the day counts.
  SetRemainingSkipBonus(0);
  SetRemainingHintBonus(0);
  SetDailyVIPRewardClaimed(false);
  const int32_t days = NbDaysPlayed();
  // A stored 3 becomes 4. At 2147483647 the same value is written back, because adding 1 would
  // overflow a signed int, which is undefined behaviour.
  SetNbDaysPlayed(days < std::numeric_limits<int32_t>::max() ? days + 1 : days);
}

}  // namespace yoink
