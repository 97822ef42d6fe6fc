// The saved-settings properties against a real preference store on disk: which key
// each one uses, what a fresh install reads, the 1/0 boolean rule, the one-shot
// current-level override, dates, the keyed families and the daily reset.

#include "game/flow/section_settings.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace yoink {
namespace {

using S = SectionSettings;

// Keys are spelled out here on purpose rather than taken from SectionSettings::Key:
// a typo in a constant would silently break existing installs.
struct IntProperty {
  const char* key;
  int32_t fresh;
  int32_t (*get)();
  void (*set)(int32_t);
};
// Several tests walk this table, so a property added here gets the default, key, kind and unbound
// checks without further code. The 1 for CurrentLevel comes by way of LastLevel, which it follows
// until it is written itself.
const std::vector<IntProperty> kIntProperties = {
    {"LastLevelKey", 1, &S::LastLevel, &S::SetLastLevel},
    {"CurrentLevelKey", 1, &S::CurrentLevel, &S::SetCurrentLevel},
    {"RemainingHintBonusKey", 0, &S::RemainingHintBonus, &S::SetRemainingHintBonus},
    {"DailyHintCollectedKey", 0, &S::DailyHintCollected, &S::SetDailyHintCollected},
    {"DailyHintUsedKey", 0, &S::DailyHintUsed, &S::SetDailyHintUsed},
    {"RemainingSkipBonusKey", 0, &S::RemainingSkipBonus, &S::SetRemainingSkipBonus},
    {"DailySkipCollectedKey", 0, &S::DailySkipCollected, &S::SetDailySkipCollected},
    {"DailySkipUsedKey", 0, &S::DailySkipUsed, &S::SetDailySkipUsed},
    {"MonetizrHintCollectedKey", 0, &S::MonetizrHintCollected, &S::SetMonetizrHintCollected},
    {"MonetizrSkipCollectedKey", 0, &S::MonetizrSkipCollected, &S::SetMonetizrSkipCollected},
    {"NbSessionKey", 0, &S::NbSessionPlayed, &S::SetNbSessionPlayed},
    {"NbDaysPlayedKey", 1, &S::NbDaysPlayed, &S::SetNbDaysPlayed},
    {"CurrentDarkLevel", 0, &S::CurrentDarkLevel, &S::SetCurrentDarkLevel},
    {"LastDarkLevel", 0, &S::LastDarkLevel, &S::SetLastDarkLevel},
    {"MaxDarkLevel", 0, &S::MaxDarkLevel, &S::SetMaxDarkLevel},
    {"ShopItemSelected", 0, &S::HandSkinSelected, &S::SetHandSkinSelected},
    {"ThemeSelected", 0, &S::ThemeSelected, &S::SetThemeSelected},
};

struct BoolProperty {
  const char* key;
  bool fresh;
  bool (*get)();
  void (*set)(bool);
};
const std::vector<BoolProperty> kBoolProperties = {
    {"SoundKey", true, &S::SoundEnable, &S::SetSoundEnable},
    {"MusicKey", true, &S::MusicEnable, &S::SetMusicEnable},
    {"DailyRewardClaimedKey", false, &S::DailyVIPRewardClaimed, &S::SetDailyVIPRewardClaimed},
    {"EnableCheatKey", false, &S::EnableCheat, &S::SetEnableCheat},
    {"FirstOpenKey", true, &S::FirstOpen, &S::SetFirstOpen},
    {"ShopVisited", false, &S::ShopVisited, &S::SetShopVisited},
    {"DarkMode", false, &S::DarkModeEnabled, &S::SetDarkModeEnabled},
    {"BonusLevel", false, &S::BonusLevelEnabled, &S::SetBonusLevelEnabled},
};

struct TextProperty {
  const char* key;
  std::string (*get)();
  void (*set)(std::string_view);
};
// LastOpenDate under FirstOpenDateKey and FirstOpenDate under FirstLaunchDateKey is
// how installs in the field have them; the day detection at start-up relies on it.
const std::vector<TextProperty> kTextProperties = {
    {"FirstOpenDateKey", &S::LastOpenDate, &S::SetLastOpenDate},
    {"FirstLaunchDateKey", &S::FirstOpenDate, &S::SetFirstOpenDate},
};

// Gives each test its own store on disk and binds it to SectionSettings, whose functions are
// static and so share one bound store. The store must be bound before a test's first write and
// unbound before it is destroyed.
class SectionSettingsTest : public ::testing::Test {
 protected:
  SectionSettingsTest() : log_(false) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel runs apart and the counter keeps tests within one process
    // apart, so they do not read each other's values. The remove_all below clears leftovers in
    // case the id was used before.
    dir_ = std::filesystem::temp_directory_path() /
           ("yoink-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    store_ = std::make_unique<PreferenceStore>((dir_ / "prefs.db").string(), log_);
    S::Bind(store_.get());
  }
  ~SectionSettingsTest() override {
    // Unbinding comes first, or SectionSettings would be left with a pointer to a destroyed store.
    // The store then goes before the directory, so that it is done with the database when the file
    // is deleted.
    S::Bind(nullptr);
    store_.reset();
    // Given an error_code, remove_all reports a failed deletion through it instead of throwing; an
    // exception escaping a destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PreferenceStore& Store() { return *store_; }

  // Declared before store_, which is handed it at construction: members are destroyed in reverse
  // order, so the log outlives the store.
  Log log_;
  std::filesystem::path dir_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_F(SectionSettingsTest, FreshInstallReadsEveryDefault) {
  for (const auto& p : kIntProperties) EXPECT_EQ(p.get(), p.fresh) << p.key;
  for (const auto& p : kBoolProperties) EXPECT_EQ(p.get(), p.fresh) << p.key;
  for (const auto& p : kTextProperties) EXPECT_EQ(p.get(), "") << p.key;
  EXPECT_FALSE(S::LastOpenDateTime());
  EXPECT_FALSE(S::FirstOpenDateTime());
  EXPECT_FALSE(S::HandSkinAcquired(0));
  EXPECT_FALSE(S::ThemeAcquired(0));
  static_assert(S::TotalLevel() == 780);
  // Reading wrote nothing (CurrentLevel only writes when the override is set).
  EXPECT_FALSE(Store().HasKey("CurrentLevelSave"));
}

TEST_F(SectionSettingsTest, IntPropertiesWriteAndReadTheirOwnKey) {
  // Distinct values so that two properties sharing a key would show.
  int32_t value = 100;
  // Every property is written before the first one is read. The values run 101, 102 and so on, so
  // if two properties shared a key, the later write would replace the earlier one and the first
  // read of the pair would fail.
  for (const auto& p : kIntProperties) p.set(++value);
  value = 100;
  for (const auto& p : kIntProperties) {
    ++value;
    EXPECT_EQ(Store().KindOf(p.key), PrefKind::Int) << p.key;
    EXPECT_EQ(Store().GetInt(p.key, -1), value) << p.key;
    EXPECT_EQ(p.get(), value) << p.key;
    Store().SetInt(p.key, -value);  // no cache: the next read sees the store
    EXPECT_EQ(p.get(), -value) << p.key;
  }
}

TEST_F(SectionSettingsTest, BoolPropertiesStoreOneOrZeroAndReadTrueOnlyForOne) {
  struct Case {
    int32_t stored;
    bool reads;
  };
  const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {std::numeric_limits<int32_t>::min(), false}};
  for (const auto& p : kBoolProperties) {
    p.set(true);
    EXPECT_EQ(Store().KindOf(p.key), PrefKind::Int) << p.key;
    EXPECT_EQ(Store().GetInt(p.key, -7), 1) << p.key;
    p.set(false);
    EXPECT_EQ(Store().GetInt(p.key, -7), 0) << p.key;
    for (const auto& c : cases) {
      Store().SetInt(p.key, c.stored);
      EXPECT_EQ(p.get(), c.reads) << p.key << " holding " << c.stored;
    }
  }
}

TEST_F(SectionSettingsTest, DatesLiveUnderTheirSwappedLookingKeys) {
  // Each text names its own key, so a getter that read the other key would return the wrong name.
  for (const auto& p : kTextProperties) p.set(std::string("written to ") + p.key);
  for (const auto& p : kTextProperties) {
    EXPECT_EQ(Store().GetString(p.key), std::string("written to ") + p.key);
    EXPECT_EQ(p.get(), std::string("written to ") + p.key);
  }
}

TEST_F(SectionSettingsTest, DatesRoundTripAndUnreadableTextReadsAsMissing) {
  const auto first = LocalDateTime::Parse("2025-02-28T23:59:59");
  const auto last = LocalDateTime::Parse("2026-12-23T10:05:09");
  ASSERT_TRUE(first && last);
  S::SetFirstOpenDateTime(*first);
  S::SetLastOpenDateTime(*last);
  EXPECT_EQ(S::FirstOpenDateTime(), first);
  EXPECT_EQ(S::LastOpenDateTime(), last);
  EXPECT_EQ(Store().GetString("FirstOpenDateKey"), "2026-12-23T10:05:09");
  EXPECT_EQ(Store().GetString("FirstLaunchDateKey"), "2025-02-28T23:59:59");

  // 2026-02-30 has the right shape but names a day that does not exist, and it must be refused
  // just like plain words.
  for (const char* bad : {"", "yesterday", "2026-02-30T10:00:00", "23/12/2026 10:00"}) {
    S::SetLastOpenDate(bad);
    EXPECT_FALSE(S::LastOpenDateTime()) << bad;
    EXPECT_EQ(S::LastOpenDate(), bad);  // the text itself is left as it was
  }
  // A number under a text key gives no date either, even when its digits look like one.
  Store().SetInt("FirstLaunchDateKey", 20261223);
  EXPECT_FALSE(S::FirstOpenDateTime());
}

TEST_F(SectionSettingsTest, CurrentLevelOverrideWinsOnce) {
  // CurrentLevelSave is a one-time override in which 0 means none. The first read returns 57 and
  // writes 0 back, so the second falls through to the ordinary key and gives 12. Reading therefore
  // changes the store, and a caller that needs the overriding value twice has to keep it.
  Store().SetInt("CurrentLevelSave", 57);
  Store().SetInt("CurrentLevelKey", 12);
  EXPECT_EQ(S::CurrentLevel(), 57);
  EXPECT_EQ(Store().GetInt("CurrentLevelSave", -1), 0);
  EXPECT_EQ(S::CurrentLevel(), 12);

  Store().SetInt("CurrentLevelSave", -3);  // any non-zero value wins, unclamped
  EXPECT_EQ(S::CurrentLevel(), -3);
  EXPECT_EQ(S::CurrentLevel(), 12);

  S::SetCurrentLevel(20);  // writes the level only, never the override or LastLevel
  EXPECT_EQ(Store().GetInt("CurrentLevelSave", -1), 0);
  EXPECT_FALSE(Store().HasKey("LastLevelKey"));
  EXPECT_EQ(S::CurrentLevel(), 20);
}

TEST_F(SectionSettingsTest, CurrentLevelFollowsLastLevelUntilWritten) {
  // CurrentLevel uses LastLevel as its default, so with nothing under its own key it moves from 40
  // to 41 along with it. The write of 7 ends that.
  S::SetLastLevel(40);
  EXPECT_EQ(S::CurrentLevel(), 40);
  S::SetLastLevel(41);
  EXPECT_EQ(S::CurrentLevel(), 41);
  S::SetCurrentLevel(7);
  EXPECT_EQ(S::CurrentLevel(), 7);
}

TEST_F(SectionSettingsTest, SkinsAndThemesHaveTheirOwnKeyPerId) {
  S::SetHandSkinAcquired(3, true);
  EXPECT_EQ(Store().GetInt("Item_3", -1), 1);
  EXPECT_FALSE(Store().HasKey("Theme_3"));
  EXPECT_TRUE(S::HandSkinAcquired(3));
  EXPECT_FALSE(S::ThemeAcquired(3));
  // Item_3 is set and Item_30 is not: the whole id counts, not a matching beginning.
  EXPECT_FALSE(S::HandSkinAcquired(30));

  S::SetThemeAcquired(12, true);
  S::SetThemeAcquired(-2, true);
  S::SetHandSkinAcquired(7, false);
  EXPECT_EQ(Store().GetInt("Theme_12", -1), 1);
  EXPECT_EQ(Store().GetInt("Theme_-2", -1), 1);
  EXPECT_EQ(Store().GetInt("Item_7", -1), 0);

  Store().SetInt("Item_4", 2);
  EXPECT_FALSE(S::HandSkinAcquired(4));
}

TEST_F(SectionSettingsTest, KeyOfAnotherKindReadsTheDefault) {
  // The same text "1" goes under a key whose default is true and one whose default is false.
  // Reading true and then false shows that the defaults answer and the text is not converted.
  Store().SetString("SoundKey", "1");
  Store().SetString("ShopVisited", "1");
  Store().SetFloat("LastLevelKey", 5.0f);
  Store().SetFloat("NbDaysPlayedKey", 9.0f);
  // Text does not act as the override, even when it spells a number. CurrentLevel goes on to
  // LastLevel, whose float is ignored too, and ends at 1.
  Store().SetString("CurrentLevelSave", "57");
  Store().SetFloat("Theme_1", 1.0f);
  EXPECT_TRUE(S::SoundEnable());
  EXPECT_FALSE(S::ShopVisited());
  EXPECT_EQ(S::LastLevel(), 1);
  EXPECT_EQ(S::NbDaysPlayed(), 1);
  EXPECT_EQ(S::CurrentLevel(), 1);
  EXPECT_FALSE(S::ThemeAcquired(1));
  // A write replaces the other kind.
  S::SetLastLevel(6);
  EXPECT_EQ(S::LastLevel(), 6);
}

TEST_F(SectionSettingsTest, DailyResetClearsTodaysCreditsAndCountsTheDay) {
  S::SetRemainingSkipBonus(1);
  S::SetRemainingHintBonus(1);
  S::SetDailyVIPRewardClaimed(true);
  S::SetNbDaysPlayed(5);
  S::SetDailyHintCollected(3);
  S::SetDailyHintUsed(4);
  S::SetDailySkipCollected(5);
  S::SetDailySkipUsed(6);

  S::ResetDailyBonuses();
  EXPECT_EQ(S::RemainingSkipBonus(), 0);
  EXPECT_EQ(S::RemainingHintBonus(), 0);
  EXPECT_FALSE(S::DailyVIPRewardClaimed());
  // Read with -1 as the default to show that the reset writes a 0 rather than removing the key.
  EXPECT_EQ(Store().GetInt("DailyRewardClaimedKey", -1), 0);
  EXPECT_EQ(S::NbDaysPlayed(), 6);
  // Lifetime counts are never reset.
  EXPECT_EQ(S::DailyHintCollected(), 3);
  EXPECT_EQ(S::DailyHintUsed(), 4);
  EXPECT_EQ(S::DailySkipCollected(), 5);
  EXPECT_EQ(S::DailySkipUsed(), 6);
}

TEST_F(SectionSettingsTest, DailyResetCountsFromTheDefaultAndNeverWraps) {
  S::ResetDailyBonuses();
  // A missing count reads as 1, the first day, so the first reset stores 1 + 1 = 2.
  EXPECT_EQ(Store().GetInt("NbDaysPlayedKey", -1), 2);
  // At the largest int32 the count stays where it is; adding 1 would overflow, which is undefined
  // for signed integers.
  S::SetNbDaysPlayed(std::numeric_limits<int32_t>::max());
  S::ResetDailyBonuses();
  EXPECT_EQ(S::NbDaysPlayed(), std::numeric_limits<int32_t>::max());
}

TEST_F(SectionSettingsTest, UnboundReadsDefaultsAndDropsWrites) {
  S::Bind(nullptr);
  for (const auto& p : kIntProperties) {
    // 99 is not the fresh value of any of these, so a write that was kept would show.
    p.set(99);
    EXPECT_EQ(p.get(), p.fresh) << p.key;
  }
  for (const auto& p : kBoolProperties) {
    p.set(!p.fresh);
    EXPECT_EQ(p.get(), p.fresh) << p.key;
  }
  S::SetLastOpenDateTime(LocalDateTime{});
  S::SetThemeAcquired(1, true);
  S::ResetDailyBonuses();
  EXPECT_EQ(S::LastOpenDate(), "");
  EXPECT_FALSE(S::ThemeAcquired(1));
  // Asked once with each default, so the answer can come from nowhere but the argument.
  EXPECT_FALSE(S::GetBool("isFirstTime", false));
  EXPECT_TRUE(S::GetBool("isFirstTime", true));

  // The real store is bound again so that it can be searched for keys written while nothing was
  // bound.
  S::Bind(store_.get());
  for (const auto& p : kIntProperties) EXPECT_FALSE(Store().HasKey(p.key)) << p.key;
  for (const auto& p : kBoolProperties) EXPECT_FALSE(Store().HasKey(p.key)) << p.key;
  EXPECT_FALSE(Store().HasKey("FirstOpenDateKey"));
}

}  // namespace
}  // namespace yoink
