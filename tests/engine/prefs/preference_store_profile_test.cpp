// Progress on disk that the store must still use, or say it cannot save: a profile
// on read-only media, a -wal that belongs to another database, a full disk, and a
// second copy of the game on the same profile.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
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

void SaveLevel57(const std::string& path) {
  Log log(false);
  PreferenceStore store(path, log);
  store.SetInt("CurrentLevelKey", 57);
  store.SetString("LastBonusLevel", "Dots3");
}

// Runs `body` in a child process and returns its exit code (0: every check held;
// otherwise the number of the first failed check). Used where the check changes
// the whole process: its user, or its file-size limit.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A folder the test process cannot write: as root, permissions do not bind, so the
// child drops to an unprivileged user first.
bool BecomeUnprivileged() {
  if (geteuid() != 0) return true;
  return setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0;
}

struct ProfileCase {
  const char* name;
  // Returns 0 when every check held, else the number of the check that failed.
  std::function<int(const TempDir& dir, const std::string& path)> run;
};

TEST(PrefStoreProfile, ProgressOnDiskIsUsedOrTheStoreSaysItCannotSave) {
  const ProfileCase cases[] = {
      {"read-only profile folder: progress read from a copy, nothing saved, said so",
       [](const TempDir& dir, const std::string& path) {
         SaveLevel57(path);
         fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         const std::string before = ReadBytes(path);
         const int code = InChild([&] {
           if (!BecomeUnprivileged()) return 1;
           Log log(false);
           LogCapture capture(log);
           PreferenceStore store(path, log);
           if (store.GetInt("CurrentLevelKey") != 57) return 2;
           if (store.GetString("LastBonusLevel") != "Dots3") return 3;
           if (store.IsPersistent() || store.SaveProblem().empty()) return 4;
           store.SetInt("CurrentLevelKey", 58);  // the session plays on
           if (store.GetInt("CurrentLevelKey") != 58) return 5;
           if (capture.Count("nothing will be saved") != 1) return 6;
           return 0;
         });
         fs::permissions(dir.Path(), fs::perms::owner_all);
         if (code != 0) return code;
         return ReadBytes(path) == before ? 0 : 7;
       }},
      {"a -wal of another database: the -wal is set aside, the database kept",
       [](const TempDir& dir, const std::string& path) {
         SaveLevel57(path);
         // Another database's log, copied while its writer still held it open.
         const std::string other = dir.File("other.db");
         sqlite3* db = nullptr;
         sqlite3_open(other.c_str(), &db);
         sqlite3_exec(db,
                      "PRAGMA journal_mode=WAL; CREATE TABLE t(x); "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                      "INSERT INTO t SELECT randomblob(300) FROM n;",
                      nullptr, nullptr, nullptr);
         const std::string wal = ReadBytes(other + "-wal");
         sqlite3_close(db);
         if (wal.empty()) return 1;
         WriteBytes(path + "-wal", wal);
         Log log(false);
         LogCapture capture(log);
         {
           PreferenceStore store(path, log);
           if (!store.QuarantinedPath().empty()) return 2;
           if (!store.IsPersistent()) return 3;
           if (store.GetInt("CurrentLevelKey") != 57) return 4;
           store.SetInt("CurrentLevelKey", 58);
         }
         if (!capture.Contains(LogLevel::Error, "moved the -wal to")) return 5;
         int strays = 0;
         for (const auto& e : fs::directory_iterator(dir.Path()))
           if (e.path().filename().string().starts_with("prefs.db-wal.stray-") &&
               ReadBytes(e.path().string()) == wal)
             ++strays;
         if (strays != 1) return 6;  // kept, byte for byte
         PreferenceStore reopened(path, log);
         return reopened.GetInt("CurrentLevelKey") == 58 ? 0 : 7;
       }},
      {"a full disk: the failed save is reported, the saved value stays",
       [](const TempDir&, const std::string& path) {
         SaveLevel57(path);
         return InChild([&] {
           Log log(false);
           PreferenceStore store(path, log);
           if (!store.SaveProblem().empty()) return 1;
           store.SetInt("CurrentLevelKey", 58);
           // No file may grow any more: each write fails as on a full disk.
           std::signal(SIGXFSZ, SIG_IGN);
           rlimit limit{};
           getrlimit(RLIMIT_FSIZE, &limit);
           limit.rlim_cur = 0;
           if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
           store.SetString("big", std::string(64 * 1024, 'x'));
           store.SetInt("CurrentLevelKey", 59);
           if (store.SaveProblem().empty()) return 3;
           if (store.GetInt("CurrentLevelKey") != 58) return 4;
           return 0;
         });
       }},
      {"two copies of the game on one profile: the second plays a copy, the first saves",
       [](const TempDir&, const std::string& path) {
         SaveLevel57(path);
         Log log(false);
         LogCapture capture(log);
         {
           PreferenceStore first(path, log);
           PreferenceStore second(path, log);
           if (!first.IsPersistent() || !first.SaveProblem().empty()) return 1;
           if (second.IsPersistent() || second.SaveProblem().find("another copy") == std::string::npos) return 2;
           if (second.GetInt("CurrentLevelKey") != 57) return 3;
           first.SetInt("CurrentLevelKey", 150);
           second.SetInt("CurrentLevelKey", 302);
         }
         if (!capture.Contains(LogLevel::Error, "another copy of the game is using this profile")) return 4;
         PreferenceStore reopened(path, log);  // the lock went with the first store
         if (!reopened.IsPersistent()) return 5;
         return reopened.GetInt("CurrentLevelKey") == 150 ? 0 : 6;
       }},
  };
  for (const ProfileCase& c : cases) {
    TempDir dir;
    EXPECT_EQ(c.run(dir, dir.File("prefs.db")), 0) << c.name;
  }
}

}  // namespace
}  // namespace yoink
