#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_util.h"

namespace yoink {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr size_t kPageSize = 4096;  // SQLite's default page size

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(byte(rng));
  return out;
}

void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A profile spread over several pages, so damage in the middle of the file hits data.
void MakeProfile(const std::string& path) {
  Log log(false);
  PreferenceStore store(path, log);
  store.SetInt("level", 12);
  for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

struct DamageCase {
  std::string name;
  std::function<void(const std::string& path)> damage;
  std::string reason;  // part of the logged reason
};

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"TruncatedTo100Bytes", [](const std::string& p) { WriteBytes(p, ReadBytes(p).substr(0, 100)); },
       "malformed"},
      // SQLite reads a file shorter than its header as an empty database; it is
      // still not ours to write over.
      {"OneByteFile", [](const std::string& p) { WriteBytes(p, "x"); }, "no preference tables"},
      {"GarbageInPlaceOfDatabase", [](const std::string& p) { WriteBytes(p, RandomBytes(3 * kPageSize, 1)); },
       "not a database"},
      {"HeaderPageBodyOverwritten",
       [](const std::string& p) {
         // The 100-byte file header survives; the schema page behind it does not.
         std::string bytes = ReadBytes(p);
         bytes.replace(100, kPageSize - 100, RandomBytes(kPageSize - 100, 2));
         WriteBytes(p, bytes);
       },
       "malformed"},
      {"MiddlePageOverwritten",
       [](const std::string& p) {
         std::string bytes = ReadBytes(p);
         const size_t pages = bytes.size() / kPageSize;
         ASSERT_GE(pages, 6u);
         bytes.replace((pages / 2) * kPageSize, kPageSize, RandomBytes(kPageSize, 3));
         WriteBytes(p, bytes);
       },
       "integrity check failed"},
      {"ForeignDatabase",
       [](const std::string& p) {
         fs::remove(p);
         Exec(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('someone', 3);");
       },
       "schema unreadable"},
      {"NewerSchemaVersion",
       [](const std::string& p) {
         // A later game's file may mean something else by the same keys: keep it, do not misread it.
         const std::string sql = "UPDATE meta SET value = " + std::to_string(PreferenceStore::kSchemaVersion + 1) +
                                 " WHERE name = 'schema_version';";
         Exec(p, sql.c_str());
       },
       "newer"},
  };
  return cases;
}

class PrefStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefStoreDamage, FileIsKeptAsideAndStoreStartsEmpty) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  MakeProfile(path);
  GetParam().damage(path);
  ASSERT_FALSE(fs::exists(path + "-wal"));
  const std::string damaged = ReadBytes(path);

  Log log(false);
  {
    LogCapture capture(log);
    PreferenceStore store(path, log);
    const std::string aside = store.QuarantinedPath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), damaged);

    EXPECT_TRUE(capture.Contains(LogLevel::Error, path));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, aside));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, GetParam().reason))
        << (capture.Lines().empty() ? "nothing logged" : capture.Lines().front().text);

    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_FALSE(store.HasKey("key0"));
    store.SetInt("level", 1);
  }
  LogCapture capture(log);
  PreferenceStore reopened(path, log);
  EXPECT_TRUE(reopened.QuarantinedPath().empty());
  EXPECT_EQ(reopened.GetInt("level"), 1);
  EXPECT_TRUE(capture.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefStoreDamage, ::testing::ValuesIn(DamageCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& p) { return p.param.name; });

TEST(PrefStoreDamageAside, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  Log log(false);
  std::vector<std::pair<std::string, std::string>> asides;  // name, bytes
  // Both within the same second, most likely: the second needs a counted name.
  for (uint32_t round = 0; round < 2; ++round) {
    const std::string garbage = RandomBytes(kPageSize, 10 + round);
    WriteBytes(path, garbage);
    PreferenceStore store(path, log);
    ASSERT_FALSE(store.QuarantinedPath().empty());
    asides.emplace_back(store.QuarantinedPath(), garbage);
  }
  EXPECT_NE(asides[0].first, asides[1].first);
  for (const auto& [name, bytes] : asides) EXPECT_EQ(ReadBytes(name), bytes) << name;
}

// SQLite checks every WAL frame's checksum and ignores a log whose header or frames
// do not match, so a garbage -wal beside a sound database hides nothing: the database
// reads whole and the next commit starts the log afresh. Moving such a profile aside
// would throw away good progress, so the right behaviour is to keep it, silently.
TEST(PrefStoreDamageWal, GarbageWalBesideSoundDatabaseKeepsTheData) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  MakeProfile(path);
  ASSERT_FALSE(fs::exists(path + "-wal"));
  WriteBytes(path + "-wal", RandomBytes(16 * kPageSize, 4));

  Log log(false);
  LogCapture capture(log);
  {
    PreferenceStore store(path, log);
    EXPECT_TRUE(store.QuarantinedPath().empty());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("level"), 12);
    EXPECT_EQ(store.GetString("key299"), std::string(100, 'a' + 299 % 26));
    store.SetInt("level", 13);
  }
  PreferenceStore reopened(path, log);
  EXPECT_EQ(reopened.GetInt("level"), 13);
  EXPECT_EQ(reopened.GetString("key0"), std::string(100, 'a'));
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace yoink
