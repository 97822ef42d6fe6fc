// Kills a writing process at random moments and checks that every write it had
// confirmed is on disk and the file is sound.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_util.h"

extern char** environ;

namespace yoink {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// One run of the writer child: spawned, watched until `killAfter` has passed (from
// spawn, or from the store being open), then SIGKILLed.
struct ChildRun {
  int lastConfirmed = -1;  // the highest "confirmed <i>", or -1
  int confirmedCount = 0;
  bool opened = false;
  std::string failure;     // what went wrong, or empty
};

ChildRun RunAndKill(const std::string& dbPath, milliseconds killAfter, bool countFromOpen) {
  ChildRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    run.failure = "pipe failed";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::string program = YOINK_PREFS_CHILD;
  std::string arg = dbPath;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    run.failure = "could not start " + program;
    return run;
  }

  std::string pending;
  bool eof = false;
  auto readSome = [&](int timeoutMs) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) {
      eof = true;
      return;
    }
    pending.append(buf, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      if (line == "open") {
        run.opened = true;
      } else if (line.rfind("confirmed ", 0) == 0) {
        const int i = std::stoi(line.substr(10));
        if (run.lastConfirmed >= 0 && i != run.lastConfirmed + 1 && run.failure.empty()) {
          run.failure = "confirmations out of order: " + line;
        }
        run.lastConfirmed = i;
        ++run.confirmedCount;
      } else if (run.failure.empty()) {
        run.failure = "child said: " + line;
      }
    }
  };

  const Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> killAt;
  if (!countFromOpen) killAt = start + killAfter;
  while (!eof && run.failure.empty()) {
    const Clock::time_point now = Clock::now();
    if (!killAt && run.opened) killAt = now + killAfter;
    if (killAt && now >= *killAt) break;
    if (now - start > std::chrono::seconds(10)) {
      run.failure = "child never opened the store";
      break;
    }
    const auto wait = killAt ? std::chrono::duration_cast<milliseconds>(*killAt - now).count() + 1 : 50;
    readSome(static_cast<int>(wait));
  }
  const bool exitedByItself = eof;
  kill(pid, SIGKILL);
  // Lines the child wrote before it died still count: each followed a returned write.
  while (!eof) readSome(-1);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (run.failure.empty() && (exitedByItself || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)) {
    run.failure = "child ended by itself, status " + std::to_string(status);
  }
  return run;
}

// Reads the file with plain SQLite, beside the store: opened read-only where it can
// be, so the WAL the killed child left behind is still there for the store to
// recover afterwards.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    // A child killed while creating the schema leaves a hot rollback journal, which
    // only a writable connection may roll back.
    const int mode = std::filesystem::exists(path + "-journal") ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, mode, nullptr), SQLITE_OK);
    sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &get_, nullptr);
  }
  ~RawDb() {
    sqlite3_finalize(get_);
    sqlite3_close(db_);
  }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  std::string IntegrityCheck() {
    sqlite3_stmt* s = nullptr;
    std::string result = "could not run";
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    } else {
      result = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(s);
    return result;
  }

  // The int stored under `key`, or nullopt when it is missing or not an int.
  std::optional<int64_t> Int(const std::string& key) {
    if (get_ == nullptr) return std::nullopt;
    sqlite3_bind_text(get_, 1, key.c_str(), static_cast<int>(key.size()), nullptr);
    std::optional<int64_t> result;
    if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_int(get_, 0) == static_cast<int>(PrefKind::Int)) {
      result = sqlite3_column_int64(get_, 1);
    }
    sqlite3_reset(get_);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

TEST(PrefStoreCrash, EveryConfirmedWriteSurvivesSigkill) {
  test::TempDir dir;
  const std::string path = dir.File("prefs.db");
  const uint32_t seed = 20240611;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(20, 200);
  SCOPED_TRACE("seed " + std::to_string(seed));

  int lastConfirmed = -1;
  int totalConfirmed = 0;
  int64_t count = 0;  // the "count" key as the last check found it
  for (int round = 0; round < 8; ++round) {
    // Every fourth round the clock starts at spawn, so the kill may land while the
    // child is still opening (or, in round 0, creating) the store.
    const bool countFromOpen = round % 4 != 0;
    const milliseconds delay(delayMs(rng));
    SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delay.count()) + " ms" +
                 (countFromOpen ? " from open" : " from spawn"));

    const ChildRun run = RunAndKill(path, delay, countFromOpen);
    ASSERT_EQ(run.failure, "");
    if (run.confirmedCount > 0) {
      ASSERT_EQ(run.lastConfirmed - run.confirmedCount + 1, count) << "the child did not resume where the file stood";
      lastConfirmed = run.lastConfirmed;
      totalConfirmed += run.confirmedCount;
    }
    if (!std::filesystem::exists(path)) {
      ASSERT_EQ(lastConfirmed, -1);  // killed before it made the file
      continue;
    }

    {
      RawDb raw(path);
      ASSERT_EQ(raw.IntegrityCheck(), "ok");
      count = raw.Int("count").value_or(0);
      // "count" is set after "k<i>" and before the confirmation, so it may be one ahead.
      EXPECT_GE(count, lastConfirmed + 1);
      EXPECT_LE(count, lastConfirmed + 2);
      for (int64_t i = 0; i < count; ++i) {
        ASSERT_EQ(raw.Int("k" + std::to_string(i)), i) << "write " << i << " lost";
      }
    }

    Log log(false);
    LogCapture capture(log);
    PreferenceStore store(path, log);
    EXPECT_TRUE(store.QuarantinedPath().empty());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("count"), count);
    if (count > 0) {
      EXPECT_EQ(store.GetInt("k" + std::to_string(count - 1), -1), count - 1);
    }
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
  }
  EXPECT_GT(totalConfirmed, 0) << "no write was ever confirmed";
  RecordProperty("confirmed_writes", totalConfirmed);
}

}  // namespace
}  // namespace yoink
