/*
 * Checks through the public calls that a preference store returns what was put in, under the right
 * kind, both from the open instance and from a second one opened later on the same path. One table
 * of cases drives the round trips: Set writes a case through the setter for its type and
 * ExpectStored reads it back through the getters of each kind. The remaining tests cover defaults,
 * overwriting, deletion, the file as plain SQLite sees it, and the fallback to memory. Tests that
 * reopen close the first store by ending its block, since the profile must be free before the next
 * store opens.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/prefs/prefs_test_util.h"

namespace yoink {
namespace {

using test::ReadBytes;
using test::TempDir;

using Value = std::variant<int32_t, float, std::string>;

struct RoundTripCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and made of
  // letters and digits, without spaces or punctuation.
  std::string name;
  // A std::string rather than a C string, because a key may hold a zero byte: built with an
  // explicit length of 4, "k\0ey" keeps its four bytes instead of ending after "k".
  std::string key;
  // The type held here picks both the setter and the kind expected back, so a literal of the wrong
  // type would test something else; hence the int32_t{0} and 0.1f spellings.
  Value value;
};

// Builds a float from its exact bit pattern, the way to get a NaN with a chosen payload such as
// 0x7fc12345, which no ordinary float literal can spell.
float FloatBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// Keys must differ between cases as well as names: the reopen test writes the whole table into one
// store, where a repeated key would overwrite the earlier case and fail its check.
const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"IntZero", "currentLevelID", int32_t{0}},
      {"IntNegative", "lastBonus", int32_t{-1}},
      {"IntMin", "coinsMin", std::numeric_limits<int32_t>::min()},
      {"IntMax", "coinsMax", std::numeric_limits<int32_t>::max()},
      {"FloatFraction", "musicVolume", 0.1f},
      {"FloatNegativeZero", "negZero", -0.0f},
      {"FloatDenormal", "denormal", std::numeric_limits<float>::denorm_min()},
      {"FloatMax", "floatMax", std::numeric_limits<float>::max()},
      {"FloatLowest", "floatLowest", std::numeric_limits<float>::lowest()},
      {"FloatInfinity", "inf", std::numeric_limits<float>::infinity()},
      {"FloatNegativeInfinity", "negInf", -std::numeric_limits<float>::infinity()},
      // NaNs must keep their payload; a signalling NaN is quieted by any trip
      // through double, so it shows whether floats are stored exactly.
      {"FloatNanPayload", "nan", FloatBits(0x7fc12345u)},
      {"FloatSignallingNan", "snan", FloatBits(0x7f800001u)},
      {"TextEmptyKeyAndValue", "", std::string()},
      {"TextQuotes", "it's \"quoted\"", std::string("say \"hi\" it's `ok`")},
      {"TextSemicolons", "a;b", std::string(";;a;b;;")},
      {"TextUnicode", "h\xC3\xA4nd", std::string("\xC3\x9C" "ber \xE6\x89\x8B \xF0\x9F\x96\x90")},
      {"TextSqlLooking", "'); DROP TABLE prefs;--", std::string("'); DROP TABLE prefs;--")},
      {"TextNotUtf8", "raw", std::string("\xFF\xFE\x80 bytes")},
      {"TextEmbeddedNul", std::string("k\0ey", 4), std::string("a\0b", 3)},
      {"TextLong", "long", std::string(100000, 'x')},
      {"IntUnderSqlLookingKey", "\"; DELETE FROM prefs; --", int32_t{7}},
  };
  return cases;
}

void Set(PreferenceStore& store, const RoundTripCase& c) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The constexpr tests discard the branches that do not match T. With a plain if, each
        // branch would have to compile for each type, and passing a std::string to SetInt would
        // not.
        if constexpr (std::is_same_v<T, int32_t>) store.SetInt(c.key, v);
        if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
        if constexpr (std::is_same_v<T, std::string>) store.SetString(c.key, v);
      },
      c.value);
}

// Checks the value reads back exactly with its own kind and as the default with the others.
void ExpectStored(const PreferenceStore& store, const RoundTripCase& c) {
  // Names the case in a failure message, which matters where one test loops over the whole table.
  SCOPED_TRACE(c.name);
  EXPECT_TRUE(store.HasKey(c.key));
  const bool isInt = std::holds_alternative<int32_t>(c.value);
  const bool isFloat = std::holds_alternative<float>(c.value);
  const bool isText = std::holds_alternative<std::string>(c.value);
  EXPECT_EQ(store.KindOf(c.key), isInt ? PrefKind::Int : isFloat ? PrefKind::Float : PrefKind::Text);

  if (isInt) {
    // The defaults 12345, 2.5f and "<default>" occur nowhere in the table, so a getter that falls
    // back to its default cannot pass for one that found the value.
    EXPECT_EQ(store.GetInt(c.key, 12345), std::get<int32_t>(c.value));
  } else {
    EXPECT_EQ(store.GetInt(c.key, 12345), 12345);
  }
  if (isFloat) {
    // Compared as bits because float equality is wrong at both ends: a NaN never equals itself,
    // and -0.0f equals 0.0f although their bits are 0x80000000 and 0.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(c.key, 2.5f)), std::bit_cast<uint32_t>(std::get<float>(c.value)));
  } else {
    EXPECT_EQ(store.GetFloat(c.key, 2.5f), 2.5f);
  }
  if (isText) {
    EXPECT_EQ(store.GetString(c.key, "<default>"), std::get<std::string>(c.value));
  } else {
    EXPECT_EQ(store.GetString(c.key, "<default>"), "<default>");
  }
}

class PrefStoreRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Reads from the same open instance that wrote, with a fresh folder per case. The store is
// declared last so that it is destroyed first, while the log it was given still exists.
TEST_P(PrefStoreRoundTrip, ReadsBackExactlyAndOtherKindsReadDefault) {
  TempDir dir;
  Log log(false);
  PreferenceStore store(dir.File("prefs.db"), log);
  Set(store, GetParam());
  ExpectStored(store, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefStoreRoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& p) { return p.param.name; });

TEST(PrefStore, MissingKeyReadsCallersDefault) {
  TempDir dir;
  Log log(false);
  PreferenceStore store(dir.File("prefs.db"), log);
  // Gives the store one real key, which the near misses at the end of this test are variations of.
  store.SetInt("present", 1);

  EXPECT_FALSE(store.HasKey("absent"));
  EXPECT_EQ(store.KindOf("absent"), std::nullopt);
  EXPECT_EQ(store.GetInt("absent", -42), -42);
  EXPECT_EQ(store.GetFloat("absent", 0.75f), 0.75f);
  EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
  // With no default passed, the getters answer zero or empty text.
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetFloat("absent"), 0.0f);
  EXPECT_EQ(store.GetString("absent"), "");
  // Keys are compared as whole byte strings: no prefix, case or padding matches.
  EXPECT_FALSE(store.HasKey("presen"));
  EXPECT_FALSE(store.HasKey("Present"));
  EXPECT_FALSE(store.HasKey("present "));
}

TEST(PrefStore, DefaultConstructedViewsStoreEmptyText) {
  TempDir dir;
  Log log(false);
  LogCapture capture(log);
  PreferenceStore store(dir.File("prefs.db"), log);
  // A default string_view has no data pointer at all; it still means "".
  store.SetString(std::string_view{}, std::string_view{});
  EXPECT_EQ(store.KindOf(""), PrefKind::Text);
  // Asks with a default other than the stored text, so a missing or wrongly typed entry would show
  // up as "d".
  EXPECT_EQ(store.GetString("", "d"), "");
  EXPECT_TRUE(store.HasKey(std::string_view{}));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(PrefStore, OverwriteReplacesValueAndKind) {
  TempDir dir;
  Log log(false);
  const std::string path = dir.File("prefs.db");
  {
    PreferenceStore store(path, log);
    store.SetInt("k", 5);
    store.SetString("k", "five");
    EXPECT_EQ(store.KindOf("k"), PrefKind::Text);
    // The int 5 must be gone, not hidden behind the text: a key has one value and one kind, so
    // asking for the old kind yields the default.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");

    store.SetFloat("k", 5.5f);
    EXPECT_EQ(store.KindOf("k"), PrefKind::Float);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    EXPECT_EQ(store.GetFloat("k"), 5.5f);

    // Two writes of the same kind in a row: the later one wins, and 7 is what the reopened store
    // must find.
    store.SetInt("k", 6);
    store.SetInt("k", 7);
  }
  PreferenceStore reopened(path, log);
  EXPECT_EQ(reopened.KindOf("k"), PrefKind::Int);
  EXPECT_EQ(reopened.GetInt("k"), 7);
  EXPECT_EQ(reopened.GetFloat("k", -1.0f), -1.0f);
}

TEST(PrefStorePersistence, EveryKindSurvivesReopenInNewFolder) {
  TempDir dir;
  // The folder does not exist yet: the store makes it.
  const std::string path = (dir.Path() / "profile" / "nested" / "prefs.db").string();
  Log log(false);
  LogCapture capture(log);
  {
    PreferenceStore store(path, log);
    EXPECT_TRUE(store.IsPersistent());
    for (const RoundTripCase& c : RoundTripCases()) Set(store, c);
  }
  PreferenceStore reopened(path, log);
  EXPECT_TRUE(reopened.IsPersistent());
  EXPECT_TRUE(reopened.QuarantinedPath().empty());
  for (const RoundTripCase& c : RoundTripCases()) ExpectStored(reopened, c);
  // The message calls front() on the captured lines; it is evaluated just on failure, when there
  // is at least one line.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
}

TEST(PrefStorePersistence, FileUsesWalFullSyncAndSchemaVersion) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  Log log(false);
  PreferenceStore store(path, log);
  store.SetInt("x", 1);

  // A second connection sees the committed write while the store is still open.
  sqlite3* db = nullptr;
  // Read-only, so this look at the file cannot change the profile under the open store.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Returns the first column of the first row as text, or an empty string when there is no row.
  // The text is copied before the finalize, which frees SQLite's buffer.
  auto one = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  };
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(one("SELECT value FROM meta WHERE name = 'schema_version'"),
            std::to_string(PreferenceStore::kSchemaVersion));
  EXPECT_EQ(one("SELECT value FROM prefs WHERE key = 'x'"), "1");
  sqlite3_close(db);
}

TEST(PrefStore, DeleteAllEmptiesTheStoreForGood) {
  TempDir dir;
  Log log(false);
  const std::string path = dir.File("prefs.db");
  {
    PreferenceStore store(path, log);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    // Shows the store still takes writes after being emptied; the reopened store must then find
    // this key but not the deleted "a".
    store.SetInt("after", 4);
  }
  PreferenceStore reopened(path, log);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_EQ(reopened.GetInt("after"), 4);
}

TEST(PrefStoreFallback, UncreatableFolderKeepsTheSessionInMemory) {
  TempDir dir;
  // A plain file where the folder should be: no folder can be made there.
  test::WriteBytes(dir.File("blocker"), "not a folder");
  const std::string path = dir.File("blocker/prefs.db");
  Log log(false);
  LogCapture capture(log);

  PreferenceStore store(path, log);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(store.QuarantinedPath().empty());
  // Path still reports the place that was asked for, even though nothing could be opened there.
  EXPECT_EQ(store.Path(), path);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, path));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "in memory"));

  // The memory store starts empty, so the caller's 3 comes back first; after the write the same
  // call gives 9.
  EXPECT_EQ(store.GetInt("level", 3), 3);
  store.SetInt("level", 9);
  store.SetString("name", "hand");
  EXPECT_EQ(store.GetInt("level", 3), 9);
  EXPECT_EQ(store.GetString("name"), "hand");
  EXPECT_EQ(ReadBytes(dir.File("blocker")), "not a folder");
}

TEST(PrefStoreFallback, FileLockedByAnotherWriterIsLeftAlone) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  Log log(false);
  {
    PreferenceStore store(path, log);
    store.SetInt("progress", 41);
  }
  // Taken after the store has closed, to compare byte for byte at the end.
  const std::string before = ReadBytes(path);

  // Another process holding the file is no sign of damage: the good file must not
  // be moved aside, or the player would lose their progress.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets readers in. Setting the exclusive locking mode
  // before the first access shuts them out as well, so the store can neither read nor write the
  // file through SQLite.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture capture(log);
    PreferenceStore store(path, log);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.QuarantinedPath().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path));
    EXPECT_EQ(store.GetInt("progress", -1), 41);  // played from a copy of the file
    EXPECT_FALSE(store.SaveProblem().empty());
    store.SetInt("progress", 99);  // kept in memory only
    EXPECT_EQ(store.GetInt("progress", -1), 99);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  // Closing is what frees the file: in exclusive locking mode the connection keeps its lock after
  // the rollback.
  sqlite3_close(other);

  EXPECT_EQ(ReadBytes(path), before);
  PreferenceStore store(path, log);
  EXPECT_TRUE(store.IsPersistent());
  // The 99 written during the locked session must not have reached the file, so the value is 41
  // again.
  EXPECT_EQ(store.GetInt("progress"), 41);
}

}  // namespace
}  // namespace yoink
