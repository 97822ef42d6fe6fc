#pragma once
// The desktop remote configuration service: default values from a dictionary in
// content, fetched values from a JSON file (or values a script gives), activation,
// typed reads, and an installation token. Every operation completes later, on the
// main thread, through the publisher services' deferred tasks.
//
// Values are kept as remote configuration keeps them, loosely typed, and read by
// kind: GetLong reads a whole number within 64 bits: a JSON integer, a number with
// a zero fraction (0.0), a boolean (false 0, true 1) or text holding such a number;
// GetString reads text (numbers as their decimal text, 1.0 as "1"). A value that
// does not read as asked (an object, a number beyond 64 bits, a fraction) is a warning
// naming the file, the key and the value, and the key's default is read instead; a
// key with neither value nor default reads as 0 or "" with a warning. Nothing throws.
//
// The installation token is a secret of the installation: it is never written to
// the log. It is kept in the profile folder in a file only the user may read.

#include "engine/core/clock.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace yoink {

class DeferredTasks;
class Log;
class Resources;
struct Time;

using RemoteValue = std::variant<int64_t, std::string>;
using RemoteDefaults = std::map<std::string, RemoteValue, std::less<>>;

enum class LastFetchStatus { Success, Failure, Pending, NoFetchYet };
std::string_view LastFetchStatusName(LastFetchStatus status);

// What a completed operation reports.
struct RemoteTask {
  bool isCompleted = true;
  bool isFaulted = false;
  std::string error;    // when faulted
  bool result = false;  // Activate: some value changed
};
using RemoteTaskDone = std::function<void(const RemoteTask&)>;

class RemoteConfigService {
 public:
  static constexpr std::string_view kDefaultsPath = "Config/remote_defaults";
  static constexpr float kFetchSeconds = 0.1f;  // how long a fetch takes

  // `tasks`, `log`, `clock` and `time` must outlive the service. `profileDir` holds
  // the installation token; empty: the token lives for this session only.
  RemoteConfigService(DeferredTasks& tasks, Log& log, const Clock& clock, const Time& time, std::string profileDir);

  // The defaults dictionary of content/Config/remote_defaults.json: each value a
  // whole number or a text. A missing or malformed file is an error (empty
  // dictionary); a value of another kind is a warning and left out.
  static RemoteDefaults LoadDefaults(const Resources& resources, Log& log);
  static RemoteDefaults DefaultsFromJson(const nlohmann::json& doc, const std::string& fileLabel, Log& log);

  // A remote settings file is a few hundred bytes; anything past this is refused
  // unread (a wrong path such as /dev/zero must not fill the memory).
  static constexpr size_t kMaxSourceBytes = 1 << 20;
  // Reads a settings file of at most kMaxSourceBytes into `text`; false with
  // `error` naming the file when it is missing, unreadable or too large.
  static bool ReadSourceFile(const std::string& path, std::string& text, std::string& error);

  // Where fetches read from: a JSON file of key: value (empty: no file), and values
  // laid over the file's (scenario scripts). Take effect at the next fetch.
  void SetFetchSource(std::string path);
  void SetFetchValues(const nlohmann::json& values);

  void SetDefaults(RemoteDefaults defaults, RemoteTaskDone done = {});
  // Reads the source, unless the last successful fetch is younger than
  // `cacheLifetimeSeconds`. A missing, unreadable or malformed source fails the
  // fetch (status Failure) with an error naming the file.
  void Fetch(double cacheLifetimeSeconds, RemoteTaskDone done = {});
  // Makes the last fetched values the ones read.
  void Activate(RemoteTaskDone done = {});

  LastFetchStatus Status() const { return status_; }
  std::optional<LocalDateTime> LastFetchTime() const { return lastFetchTime_; }

  int64_t GetLong(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  const RemoteDefaults& Defaults() const { return defaults_; }

  // Completes with the token (created once per profile). Never logs it.
  void RequestInstallationToken(std::function<void(bool ok, const std::string& token)> done);

 private:
  std::optional<int64_t> AsLong(const nlohmann::json& v) const;
  std::optional<std::string> AsText(const nlohmann::json& v) const;
  int64_t DefaultLong(std::string_view key) const;
  std::string DefaultText(std::string_view key) const;
  bool ReadSource(nlohmann::json& out, std::string& error) const;
  std::string LoadOrCreateToken();

  DeferredTasks& tasks_;
  Log& log_;
  const Clock& clock_;
  const Time& time_;
  std::string profileDir_;
  RemoteDefaults defaults_;
  std::string sourcePath_;
  nlohmann::json scripted_ = nlohmann::json::object();
  nlohmann::json fetched_ = nlohmann::json::object();
  std::string fetchedFrom_;
  nlohmann::json active_ = nlohmann::json::object();
  std::string activeFrom_ = "remote values";
  bool haveFetched_ = false;
  LastFetchStatus status_ = LastFetchStatus::NoFetchYet;
  std::optional<LocalDateTime> lastFetchTime_;
  std::optional<double> lastFetchUnscaled_;
  std::string token_;
};

}  // namespace yoink
