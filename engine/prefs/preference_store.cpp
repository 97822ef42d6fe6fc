#include "engine/prefs/preference_store.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace yoink {

namespace {

namespace fs = std::filesystem;

// Long enough to ride out another process's checkpoint or write, short enough that
// a second copy of the game holding the file does not freeze this one for long.
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kMemoryPath = ":memory:";

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

// SQLITE_STATIC, without the C-style cast in SQLite's macro. Safe because every
// statement has its bindings cleared before the bound view goes away.
const sqlite3_destructor_type kBindStatic = nullptr;

// Floats are stored as their 32-bit pattern in an integer, never as REAL: SQLite
// turns a bound NaN into NULL, and float -> double -> float would quiet signalling
// NaNs. The integer keeps every float exactly.
int64_t FloatToStored(float v) { return static_cast<int64_t>(std::bit_cast<uint32_t>(v)); }
float StoredToFloat(int64_t v) { return std::bit_cast<float>(static_cast<uint32_t>(v)); }

// STRICT keeps SQLite from converting values; ANY stores each value with its own
// type untouched. The key is the whole row identity, so no rowid.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value ANY NOT NULL"
    ") STRICT, WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS meta("
    "  name TEXT PRIMARY KEY NOT NULL,"
    "  value ANY NOT NULL"
    ") STRICT, WITHOUT ROWID;";

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Resets a statement and drops its bindings when a use of it ends, so it can be
// reused and never holds a pointer into a caller's string.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
  ~StmtUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // A default-constructed view has a null data pointer, which SQLite would store as
  // NULL instead of an empty string.
  const char* bytes = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(s, index, bytes, text.size(), kBindStatic, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const unsigned char* bytes = sqlite3_column_text(s, column);
  const int size = sqlite3_column_bytes(s, column);
  if (bytes == nullptr || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
}

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why an open attempt failed. Damaged files are moved aside; anything else (locked,
// no permission, disk error) leaves the file alone, since it may be perfectly good.
enum class OpenFailure { None, Damaged, Unavailable };

struct OpenError {
  OpenFailure kind = OpenFailure::None;
  std::string reason;
};

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  return fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(now));
}

bool AnyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(base, ec) || ec) return true;
  for (const char* suffix : kSidecarSuffixes) {
    if (fs::exists(base + suffix, ec) || ec) return true;
  }
  return false;
}

// Moves a damaged database and the files beside it to a free "<file>.damaged-<UTC>[-N]"
// name. Returns the new name, or empty with `error` set.
std::string MoveAside(const std::string& dbPath, std::string* error) {
  const std::string stamp = dbPath + ".damaged-" + UtcStamp();
  std::string aside = stamp;
  for (int n = 2; AnyExists(aside); ++n) {
    if (n > 1000) {
      *error = "no free name to move it aside";
      return {};
    }
    aside = fmt::format("{}-{}", stamp, n);
  }
  std::error_code ec;
  fs::rename(dbPath, aside, ec);
  if (ec) {
    *error = fmt::format("moving it aside failed: {}", ec.message());
    return {};
  }
  for (const char* suffix : kSidecarSuffixes) {
    const std::string from = dbPath + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    // A leftover WAL would be replayed into the fresh database, so it must go too.
    if (ec) {
      *error = fmt::format("moving {} aside failed: {}", from, ec.message());
      return {};
    }
  }
  return aside;
}

// "file:" URI of a path for SQLite, with the characters URIs reserve escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) uri += fmt::format("%{:02X}", c);
    else uri += static_cast<char>(c);
  }
  return uri + "?" + query;
}

// Moves the -wal (and its -shm) beside `dbPath` to "<file>-wal.stray-<UTC>[-N]",
// keeping its bytes. Returns the new name of the -wal, or empty.
std::string MoveWalAside(const std::string& dbPath) {
  const std::string stamp = dbPath + "-wal.stray-" + UtcStamp();
  std::string aside = stamp;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-shm", ec); ++n) {
    if (n > 1000) return {};
    aside = fmt::format("{}-{}", stamp, n);
  }
  fs::rename(dbPath + "-wal", aside, ec);
  if (ec) return {};
  if (fs::exists(dbPath + "-shm", ec)) fs::rename(dbPath + "-shm", aside + "-shm", ec);
  return aside;
}

}  // namespace

struct PreferenceStore::Impl {
  Impl(Log& l, std::string p) : log(l), path(std::move(p)) {}
  ~Impl() {
    Close();
    if (lockFd >= 0) ::close(lockFd);  // closing the file releases the lock
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  Log& log;
  std::string path;  // the file, for messages
  sqlite3* db = nullptr;
  int lockFd = -1;   // holds "<file>.lock" while this store owns the profile
  bool persistent = false;
  bool readErrorLogged = false;
  std::string saveProblem;  // why progress is not being saved, once it is known
  Stmt get;        // ?1 key -> kind, value
  Stmt put;        // ?1 key, ?2 kind, ?3 value
  Stmt deleteAll;

  void Close() {
    get.reset();
    put.reset();
    deleteAll.reset();
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
  }

  std::string Message() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  OpenError Fail(int rc, std::string_view what) const {
    return {IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable,
            fmt::format("{}: {}", what, Message())};
  }

  // A statement over our tables failed to prepare: a missing table or column
  // (SQLITE_ERROR) means the schema is not ours; being locked out does not.
  OpenError SchemaFail(int rc) const {
    if (IsDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR) {
      return {OpenFailure::Damaged, fmt::format("schema unreadable: {}", Message())};
    }
    return Fail(rc, "reading the schema");
  }

  Stmt Prepare(const char* sql, int* rc, unsigned flags = 0) const {
    sqlite3_stmt* s = nullptr;
    *rc = sqlite3_prepare_v3(db, sql, -1, flags, &s, nullptr);
    return Stmt(s);
  }

  // Runs one pragma and returns its first column of the first row.
  OpenError Pragma(const char* sql, std::string* result) const {
    int rc = 0;
    Stmt s = Prepare(sql, &rc);
    if (rc != SQLITE_OK) return Fail(rc, sql);
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
      if (result != nullptr) *result = ColumnText(s.get(), 0);
    } else if (rc != SQLITE_DONE) {
      return Fail(rc, sql);
    }
    return {};
  }

  // Opens `file` (or memory) and checks it thoroughly before anything is written to
  // it, so that a file we end up moving aside is still exactly as we found it.
  OpenError Open(const std::string& file) {
    const bool inMemory = file == kMemoryPath;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "open");
    return CheckAndPrepare(file, inMemory);
  }

  // Copies the database at `file` into memory without writing anything beside it
  // (a read-only folder, read-only media, a profile another copy of the game owns),
  // and opens the copy: the saved progress is played, nothing is saved.
  OpenError OpenSnapshot(const std::string& file) {
    sqlite3* source = nullptr;
    const int roFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE;
    // "mode=ro" reads a -wal left beside the file too; "immutable=1" is for a folder
    // where not even the -shm the WAL needs can be made.
    int rc = SQLITE_CANTOPEN;
    for (const char* query : {"mode=ro", "immutable=1"}) {
      if (source != nullptr) sqlite3_close_v2(source);
      source = nullptr;
      rc = sqlite3_open_v2(FileUri(file, query).c_str(), &source, roFlags, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_exec(source, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) break;
    }
    if (rc != SQLITE_OK) {
      OpenError e{IsDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable,
                  fmt::format("reading a copy: {}", source != nullptr ? sqlite3_errmsg(source) : "out of memory")};
      if (source != nullptr) sqlite3_close_v2(source);
      return e;
    }
    rc = sqlite3_open_v2(kMemoryPath, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_backup* copy = sqlite3_backup_init(db, "main", source, "main");
      rc = copy != nullptr ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db);
      if (copy != nullptr) sqlite3_backup_finish(copy);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_close_v2(source);
    if (rc != SQLITE_OK) return Fail(rc, "copying into memory");
    return CheckAndPrepare(kMemoryPath, true);
  }

  OpenError CheckAndPrepare(const std::string& file, bool inMemory) {
    int rc = SQLITE_OK;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Until the file has passed its checks, closing must not checkpoint a WAL into
    // it or delete the WAL: both would change what we keep aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read also tells a non-database file apart (SQLITE_NOTADB).
    {
      Stmt check = Prepare("PRAGMA integrity_check", &rc);
      if (rc != SQLITE_OK) return Fail(rc, "integrity check");
      rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return Fail(rc, "integrity check");
      const std::string verdict = ColumnText(check.get(), 0);
      if (verdict != "ok") return {OpenFailure::Damaged, fmt::format("integrity check failed: {}", verdict)};
    }

    // Measured after the first read, which rolls back a hot journal: a store killed
    // while creating its schema leaves an empty file again, not a foreign one.
    bool fileHasBytes = false;
    if (!inMemory) {
      std::error_code ec;
      const auto size = fs::file_size(file, ec);
      fileHasBytes = !ec && size > 0;
    }

    int tableCount = 0;
    {
      Stmt count = Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table'", &rc);
      if (rc != SQLITE_OK) return Fail(rc, "reading the schema");
      rc = sqlite3_step(count.get());
      if (rc != SQLITE_ROW) return Fail(rc, "reading the schema");
      tableCount = sqlite3_column_int(count.get(), 0);
    }

    if (tableCount == 0) {
      // Only a file with nothing in it is ours to fill. A non-empty file with no
      // tables is something we do not understand, so it is not written over.
      if (fileHasBytes) return {OpenFailure::Damaged, "the file holds no preference tables"};
      if (OpenError e = CreateSchema(); e.kind != OpenFailure::None) return e;
    } else if (OpenError e = CheckSchemaVersion(); e.kind != OpenFailure::None) {
      return e;
    }

    // Preparing these also checks that the tables have the columns and key we need.
    // They live as long as the store and are reused by every call.
    get = Prepare("SELECT kind, value FROM prefs WHERE key = ?1", &rc, SQLITE_PREPARE_PERSISTENT);
    if (rc != SQLITE_OK) return SchemaFail(rc);
    put = Prepare(
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        &rc, SQLITE_PREPARE_PERSISTENT);
    if (rc != SQLITE_OK) return SchemaFail(rc);
    deleteAll = Prepare("DELETE FROM prefs", &rc, SQLITE_PREPARE_PERSISTENT);
    if (rc != SQLITE_OK) return SchemaFail(rc);

    // The file is sound and ours: from here on it may be written.
    if (!inMemory) {
      std::string mode;
      if (OpenError e = Pragma("PRAGMA journal_mode=WAL", &mode); e.kind != OpenFailure::None) {
        // Any failure to switch the journal is about access, not the file's contents.
        e.kind = OpenFailure::Unavailable;
        return e;
      }
      if (mode != "wal") {
        // WAL needs shared memory, which some file systems lack. The rollback
        // journal is just as durable with synchronous=FULL, only slower.
        log.Warning("preferences: {} could not use a write-ahead log (journal mode is '{}')", path, mode);
      }
      if (OpenError e = Pragma("PRAGMA synchronous=FULL", nullptr); e.kind != OpenFailure::None) {
        e.kind = OpenFailure::Unavailable;
        return e;
      }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
  }

  OpenError CreateSchema() {
    // One transaction, so a crash here leaves either nothing or the whole schema.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      Stmt version = Prepare("INSERT OR IGNORE INTO meta(name, value) VALUES(?1, ?2)", &rc);
      if (rc == SQLITE_OK) {
        BindText(version.get(), 1, "schema_version");
        sqlite3_bind_int(version.get(), 2, kSchemaVersion);
        rc = sqlite3_step(version.get());
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    OpenError e = Fail(rc, "creating the schema");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return e;
  }

  OpenError CheckSchemaVersion() {
    int rc = 0;
    Stmt s = Prepare("SELECT value FROM meta WHERE name = ?1", &rc);
    if (rc != SQLITE_OK) return SchemaFail(rc);
    BindText(s.get(), 1, "schema_version");
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return {OpenFailure::Damaged, "schema unreadable: no schema version"};
    if (rc != SQLITE_ROW) return Fail(rc, "reading the schema version");
    if (sqlite3_column_type(s.get(), 0) != SQLITE_INTEGER) {
      return {OpenFailure::Damaged, "schema unreadable: the schema version is not a number"};
    }
    const int64_t version = sqlite3_column_int64(s.get(), 0);
    if (version > kSchemaVersion) {
      return {OpenFailure::Damaged,
              fmt::format("schema version {} is newer than this game knows ({})", version, kSchemaVersion)};
    }
    // Version 1 is the first; older versions would be migrated here.
    if (version < 1) return {OpenFailure::Damaged, fmt::format("schema unreadable: unknown schema version {}", version)};
    return {};
  }

  // Takes "<file>.lock" for this store. False when another store (another copy of
  // the game) holds it. A lock file that cannot be made (a read-only folder) is no
  // reason to stop: such a folder cannot be written by anyone.
  bool Lock(const std::string& dbPath) {
    const fs::path folder = fs::path(dbPath).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    lockFd = ::open((dbPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return true;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(lockFd);
    lockFd = -1;
    return false;
  }

  // Opens the store at `dbPath`, moving a damaged file aside and starting afresh.
  // Returns why the file cannot be used at all (empty on success).
  std::string OpenOrRecover(const std::string& dbPath, std::string* quarantined) {
    const fs::path folder = fs::path(dbPath).parent_path();
    if (!folder.empty()) {
      std::error_code ec;
      fs::create_directories(folder, ec);
      if (ec) return fmt::format("cannot create folder {}: {}", folder.string(), ec.message());
    }

    OpenError error = Open(dbPath);
    if (error.kind == OpenFailure::None) return {};
    Close();
    // Locked, not permitted, I/O error: the file may be fine, so it is left alone.
    if (error.kind == OpenFailure::Unavailable) return error.reason;

    // A -wal that does not belong (a backup restored over the database while an old
    // -wal stayed) makes a good file look damaged. Without it the file may be whole:
    // then only the -wal is set aside, and the progress is kept.
    std::error_code ec;
    if (fs::exists(dbPath + "-wal", ec)) {
      const std::string strayWal = MoveWalAside(dbPath);
      if (!strayWal.empty()) {
        OpenError withoutWal = Open(dbPath);
        if (withoutWal.kind == OpenFailure::None) {
          log.Error("preferences: {} did not read with its -wal ({}); moved the -wal to {} and kept the database",
                    dbPath, error.reason, strayWal);
          return {};
        }
        Close();
        // Damaged either way: the -wal goes back so the whole set is kept aside together.
        fs::rename(strayWal, dbPath + "-wal", ec);
        if (fs::exists(strayWal + "-shm", ec)) fs::rename(strayWal + "-shm", dbPath + "-shm", ec);
      }
    }

    std::string moveError;
    *quarantined = MoveAside(dbPath, &moveError);
    if (quarantined->empty()) return fmt::format("{}, and {}", error.reason, moveError);
    log.Error("preferences: {} is damaged ({}); moved it to {} and starting with empty preferences", dbPath,
              error.reason, *quarantined);

    error = Open(dbPath);
    if (error.kind == OpenFailure::None) return {};
    return fmt::format("a fresh store could not be created: {}", error.reason);
  }

  // Looks `key` up; on a row, calls onRow(kind, stmt). Returns whether a row was found.
  template <typename F>
  bool Find(std::string_view key, F&& onRow) {
    if (!get) return false;
    StmtUse use(get.get());
    BindText(get.get(), 1, key);
    const int rc = sqlite3_step(get.get());
    if (rc == SQLITE_ROW) {
      std::forward<F>(onRow)(sqlite3_column_int(get.get(), 0), get.get());
      return true;
    }
    if (rc != SQLITE_DONE && !readErrorLogged) {
      // Logged once: a store that fails to read will fail on every frame.
      readErrorLogged = true;
      log.Error("preferences: reading {} failed: {} (further read errors are not logged)", path, Message());
    }
    return false;
  }

  template <typename BindValue>
  void Put(std::string_view key, PrefKind kind, BindValue&& bindValue) {
    if (!put) return;
    StmtUse use(put.get());
    BindText(put.get(), 1, key);
    sqlite3_bind_int(put.get(), 2, static_cast<int>(kind));
    std::forward<BindValue>(bindValue)(put.get());
    const int rc = sqlite3_step(put.get());
    if (rc != SQLITE_DONE) {
      log.Error("preferences: saving '{}' to {} failed: {}", key, path, Message());
      if (saveProblem.empty()) saveProblem = fmt::format("saving to {} failed: {}", path, Message());
    }
  }
};

PreferenceStore::PreferenceStore(const std::string& dbPath, Log& log)
    : impl_(std::make_unique<Impl>(log, dbPath)), path_(dbPath) {
  std::string why = impl_->Lock(dbPath) ? impl_->OpenOrRecover(dbPath, &quarantined_)
                                        : std::string("another copy of the game is using this profile");
  if (!why.empty()) {
    impl_->Close();
    impl_->saveProblem = why;
    // The file may be perfectly readable (read-only media, a second copy of the
    // game): its progress is played from a copy in memory.
    if (quarantined_.empty() && AnyExists(dbPath) && impl_->OpenSnapshot(dbPath).kind == OpenFailure::None) {
      log.Error("preferences: {}: {}; playing on a copy of the saved progress, nothing will be saved", dbPath, why);
      return;
    }
    impl_->Close();
    log.Error("preferences: {}: {}; keeping preferences in memory for this session, nothing will be saved",
              dbPath, why);
    if (impl_->Open(kMemoryPath).kind != OpenFailure::None) {
      const std::string message = impl_->Message();
      impl_->Close();  // every call then reads defaults and drops writes
      log.Error("preferences: even an in-memory store could not be created: {}", message);
    }
    return;
  }
  impl_->persistent = true;
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::IsPersistent() const { return impl_->persistent; }

const std::string& PreferenceStore::SaveProblem() const { return impl_->saveProblem; }

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  int32_t result = defaultValue;
  impl_->Find(key, [&](int kind, sqlite3_stmt* s) {
    if (kind != static_cast<int>(PrefKind::Int) || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
    const int64_t v = sqlite3_column_int64(s, 1);
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
      result = static_cast<int32_t>(v);
    }
  });
  return result;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  float result = defaultValue;
  impl_->Find(key, [&](int kind, sqlite3_stmt* s) {
    if (kind != static_cast<int>(PrefKind::Float) || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
    const int64_t v = sqlite3_column_int64(s, 1);
    if (v >= 0 && v <= std::numeric_limits<uint32_t>::max()) result = StoredToFloat(v);
  });
  return result;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string result(defaultValue);
  impl_->Find(key, [&](int kind, sqlite3_stmt* s) {
    if (kind != static_cast<int>(PrefKind::Text) || sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
    result = ColumnText(s, 1);
  });
  return result;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  impl_->Put(key, PrefKind::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  impl_->Put(key, PrefKind::Float, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, FloatToStored(value)); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  impl_->Put(key, PrefKind::Text, [&](sqlite3_stmt* s) { BindText(s, 3, value); });
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return impl_->Find(key, [](int, sqlite3_stmt*) {});
}

std::optional<PrefKind> PreferenceStore::KindOf(std::string_view key) const {
  std::optional<PrefKind> result;
  impl_->Find(key, [&](int kind, sqlite3_stmt*) {
    if (kind >= static_cast<int>(PrefKind::Int) && kind <= static_cast<int>(PrefKind::Text)) {
      result = static_cast<PrefKind>(kind);
    }
  });
  return result;
}

void PreferenceStore::DeleteAll() {
  if (!impl_->deleteAll) return;
  StmtUse use(impl_->deleteAll.get());
  if (sqlite3_step(impl_->deleteAll.get()) != SQLITE_DONE) {
    impl_->log.Error("preferences: clearing {} failed: {}", impl_->path, impl_->Message());
    if (impl_->saveProblem.empty()) impl_->saveProblem = fmt::format("clearing {} failed: {}", impl_->path, impl_->Message());
  }
}

}  // namespace yoink
