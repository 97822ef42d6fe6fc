#pragma once
// The persistent key-value preference store: 32-bit ints, 32-bit floats and text,
// kept in one SQLite file (WAL, synchronous=FULL). Every write is committed before
// the call returns, so a value set survives the process being killed right after.
//
// Reads never fail: a missing key, or a key stored as another kind, reads as the
// caller's default. Floats come back bit for bit (NaN payloads and -0 included).
// Keys and text values are arbitrary byte strings (UTF-8 by convention).
//
// Opening never fails either:
// - A file that is not a database, fails its integrity check, has an unreadable
//   schema or a schema version newer than kSchemaVersion is moved aside with its
//   -wal/-shm/-journal files to "<file>.damaged-<UTC time>[-N]" (never over an
//   existing file), the error is logged, and a fresh empty store is created in its
//   place. QuarantinedPath() tells where it went.
// - A -wal beside the file that makes it read as damaged is first set aside alone
//   (as "<file>-wal.stray-<UTC time>"): when the file reads whole without it, the
//   file is kept.
// - When the file cannot be used for any other reason (folder not creatable or not
//   writable, read-only media, file locked by another process past the busy
//   timeout, damaged file that could not be moved, the profile held by another
//   store), the file is left untouched, the error is logged, and the store lives in
//   memory for the session: it starts from a copy of the file when the file can
//   still be read (or empty when not), writes are kept until the store is destroyed
//   but nothing is saved. IsPersistent() is then false.
// - The store holds a lock on "<file>.lock" while it lives, so a second store on the
//   same file (a second copy of the game on one profile) plays on a copy instead of
//   both writing over each other's progress.
// A failed write (disk full, I/O error) is logged and leaves the previous value.
// SaveProblem() says why progress is not being saved, from the first such fault on.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

class Log;

enum class PrefKind { Int = 1, Float = 2, Text = 3 };

class PreferenceStore {
 public:
  // Opens or creates the store at `dbPath` (its folder is created when missing).
  // `log` must outlive the store.
  PreferenceStore(const std::string& dbPath, Log& log);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Each call is one committed transaction; it replaces the key's value and kind.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  std::optional<PrefKind> KindOf(std::string_view key) const;
  // Removes every key (a fresh profile). Nothing in the game calls it.
  void DeleteAll();

  const std::string& Path() const { return path_; }
  // Where a damaged database was moved at open, or empty.
  const std::string& QuarantinedPath() const { return quarantined_; }
  // False when the store fell back to memory (see above).
  bool IsPersistent() const;
  // Empty while every write has been saved; otherwise why progress is not being
  // saved (the store is in memory, or a write failed), for telling the player.
  const std::string& SaveProblem() const;

  static constexpr int kSchemaVersion = 1;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::string quarantined_;
};

}  // namespace yoink
