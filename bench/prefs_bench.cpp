// Preference store throughput: committed SetInt writes and GetInt reads per second,
// each beside plain SQLite doing the same work on the same kind of file (WAL,
// synchronous=FULL, prepared statements), so the store's own overhead reads as a
// ratio that holds on a noisy machine. Timed by the wall clock: a committed write
// mostly waits for the disk, which CPU time does not see.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kKeys = 64;  // a profile's worth of keys, written in turn

class BenchDir {
 public:
  BenchDir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("yoink-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::string File() const { return (path_ / "prefs.db").string(); }

 private:
  fs::path path_;
};

std::array<std::string, kKeys> Keys() {
  std::array<std::string, kKeys> keys;
  for (size_t i = 0; i < kKeys; ++i) keys[i] = "level" + std::to_string(i) + ".stars";
  return keys;
}

void BM_PrefStoreSetInt(benchmark::State& state) {
  BenchDir dir;
  yoink::Log log(false);
  yoink::PreferenceStore store(dir.File(), log);
  const auto keys = Keys();
  int32_t i = 0;
  for (auto _ : state) {
    store.SetInt(keys[static_cast<size_t>(i) % kKeys], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefStoreSetInt)->UseRealTime();

void BM_PrefStoreGetInt(benchmark::State& state) {
  BenchDir dir;
  yoink::Log log(false);
  yoink::PreferenceStore store(dir.File(), log);
  const auto keys = Keys();
  for (size_t k = 0; k < kKeys; ++k) store.SetInt(keys[k], static_cast<int32_t>(k));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i++ % kKeys], -1));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefStoreGetInt)->UseRealTime();

// Plain SQLite: the same table, pragmas and statements, with no store around them.
class RawPrefs {
 public:
  explicit RawPrefs(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value ANY NOT NULL)"
                 " STRICT, WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, 1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &put_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &get_, nullptr);
  }
  ~RawPrefs() {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_close(db_);
  }
  RawPrefs(const RawPrefs&) = delete;
  RawPrefs& operator=(const RawPrefs&) = delete;

  void Put(const std::string& key, int32_t v) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), nullptr);
    sqlite3_bind_int(put_, 2, v);
    sqlite3_step(put_);
    sqlite3_reset(put_);
  }
  int32_t Get(const std::string& key) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), nullptr);
    int32_t v = -1;
    if (sqlite3_step(get_) == SQLITE_ROW) v = sqlite3_column_int(get_, 1);
    sqlite3_reset(get_);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

void BM_PrefRawSqliteUpsert(benchmark::State& state) {
  BenchDir dir;
  RawPrefs raw(dir.File());
  const auto keys = Keys();
  int32_t i = 0;
  for (auto _ : state) {
    raw.Put(keys[static_cast<size_t>(i) % kKeys], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefRawSqliteUpsert)->UseRealTime();

void BM_PrefRawSqliteSelect(benchmark::State& state) {
  BenchDir dir;
  RawPrefs raw(dir.File());
  const auto keys = Keys();
  for (size_t k = 0; k < kKeys; ++k) raw.Put(keys[k], static_cast<int32_t>(k));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(raw.Get(keys[i++ % kKeys]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefRawSqliteSelect)->UseRealTime();

}  // namespace
