/*
 * Keeps remote values in three layers: defaults, fetched and active. Fetch reads the source file,
 * lays the scripted values over it and stores the result as fetched; Activate copies that to
 * active; GetLong and GetString look in active and fall back to the defaults, so a fetch changes
 * nothing for readers until it is activated. SetDefaults, Fetch, Activate and token requests do
 * their work in tasks posted to the shared queue, so callbacks do not run inside the call that
 * asked for them. The installation token is separate and is kept in the profile folder.
 */
#include "game/publisher_sdk/remote_config_service.h"

#include "engine/core/json_limits.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "game/publisher_sdk/deferred_tasks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

namespace yoink {

namespace {

constexpr std::string_view kTokenFile = "installation_token";

std::string Shown(const nlohmann::json& v) { return ShownJson(v, 80); }

// A number with no fraction (1.0, -2e3) as a whole number, when it fits 64 bits.
std::optional<int64_t> WholeOf(double d) {
  // 2^63 itself does not fit; every double below it with no fraction does.
  constexpr double kLimit = 9223372036854775808.0;
  // The range is checked before the cast, since casting a double outside int64_t is undefined. The
  // lower bound itself is allowed because -2^63 fits.
  if (!std::isfinite(d) || std::floor(d) != d || d >= kLimit || d < -kLimit) return std::nullopt;
  return static_cast<int64_t>(d);
}

// Decimal text of a whole number within 64 bits: an optional '-', then digits
// only; or a number with a zero fraction written the JSON way ("1.0", "2e1").
std::optional<int64_t> ParseWhole(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec == std::errc() && ptr == end) return v;
  // An integer out of range must stop here: as a double, "-9223372036854775809" rounds to -2^63,
  // which WholeOf would accept as a wrong value.
  if (ec == std::errc::result_out_of_range && ptr == end) return std::nullopt;
  // "2e1" gets here because the integer parse stops at the 'e'; read as a double it is 20. "1.5"
  // is turned down by WholeOf, and "12abc" because text is left over.
  double d = 0;
  auto [dptr, dec] = std::from_chars(text.data(), end, d, std::chars_format::general);
  if (dec != std::errc() || dptr != end) return std::nullopt;
  return WholeOf(d);
}

bool IsToken(std::string_view t) {
  if (t.size() != 32) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string_view LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
    case LastFetchStatus::NoFetchYet: return "NoFetchYet";
  }
  return "Failure";
}

RemoteConfigService::RemoteConfigService(DeferredTasks& tasks, Log& log, const Clock& clock, const Time& time,
                                         std::string profileDir)
    : tasks_(tasks), log_(log), clock_(clock), time_(time), profileDir_(std::move(profileDir)) {}

RemoteDefaults RemoteConfigService::LoadDefaults(const Resources& resources, Log& log) {
  const std::string label = std::string(kDefaultsPath) + ".json";
  try {
    return DefaultsFromJson(Resources::ParseJson(resources.ReadText(kDefaultsPath, ".json"), label), label, log);
  } catch (const std::exception& e) {
    log.Error("Remote config defaults not loaded, every key reads as 0 or \"\": {}", e.what());
    return {};
  }
}

RemoteDefaults RemoteConfigService::DefaultsFromJson(const nlohmann::json& doc, const std::string& fileLabel, Log& log) {
  RemoteDefaults out;
  if (!doc.is_object()) {
    log.Error("{}: expected an object of key: default value, found {}", fileLabel, Shown(doc));
    return out;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::json& v = it.value();
    // is_number_integer() is also true for unsigned values, and one above the int64_t maximum
    // would wrap to a negative number. A default written 1.0 is refused, although a fetched 1.0
    // reads as 1.
    if (v.is_number_integer() && (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max()) : true)) {
      out[it.key()] = v.get<int64_t>();
    } else if (v.is_string()) {
      out[it.key()] = v.get<std::string>();
    } else {
      log.Warning("{}: {}: {} is neither a whole number within 64 bits nor a text; the key has no default", fileLabel,
                  it.key(), Shown(v));
    }
  }
  return out;
}

bool RemoteConfigService::ReadSourceFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // One byte more than the limit is requested, so a file of exactly kMaxSourceBytes can be told
  // from a larger one without reading all of it.
  text.assign(kMaxSourceBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets eof and fail on a normal read, so bad() is the test for a
  // real error; gcount() then gives the length read.
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxSourceBytes) {
    error = fmt::format("{} is larger than {} bytes; not a settings file", path, kMaxSourceBytes);
    return false;
  }
  return true;
}

void RemoteConfigService::SetFetchSource(std::string path) { sourcePath_ = std::move(path); }

void RemoteConfigService::SetFetchValues(const nlohmann::json& values) {
  // Fetched values are copied on every fetch and activation; copying recurses.
  if (JsonNestsDeeperThan(values)) {
    log_.Warning("Remote config: scripted values nest deeper than {} levels; ignored", kMaxJsonDepth);
    return;
  }
  if (!values.is_object()) {
    log_.Warning("Remote config: scripted values {} are not an object of key: value; ignored", Shown(values));
    return;
  }
  scripted_ = values;
}

void RemoteConfigService::SetDefaults(RemoteDefaults defaults, RemoteTaskDone done) {
  // The lambda is mutable so the stored defaults can be moved out instead of copied. They are in
  // place before done runs, so done can already read them.
  tasks_.Post(0, [this, d = std::move(defaults), done = std::move(done)]() mutable {
    defaults_ = std::move(d);
    if (done) done(RemoteTask{});
  });
}

bool RemoteConfigService::ReadSource(nlohmann::json& out, std::string& error) const {
  out = nlohmann::json::object();
  if (!sourcePath_.empty()) {
    std::string text;
    if (!ReadSourceFile(sourcePath_, text, error)) return false;
    try {
      out = Resources::ParseJson(text, sourcePath_);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    if (!out.is_object()) {
      error = sourcePath_ + ": expected an object of key: value, found " + Shown(out);
      return false;
    }
  }
  // Merging is by top-level key: a file with a=1, b=2 and scripted b=5 gives a=1, b=5. With no
  // source path the scripted values alone make a successful fetch.
  for (auto it = scripted_.begin(); it != scripted_.end(); ++it) out[it.key()] = it.value();
  return true;
}

void RemoteConfigService::Fetch(double cacheLifetimeSeconds, RemoteTaskDone done) {
  // Must be worked out before status_ becomes Pending, or the Success test could not hold. With a
  // lifetime of 60 and the last read at 100 s, a call at 150 s is cached and one at 160 s reads
  // again. A lifetime of 0 always reads.
  const bool cached = cacheLifetimeSeconds > 0 && lastFetchUnscaled_ && status_ == LastFetchStatus::Success &&
                      time_.unscaledTime - *lastFetchUnscaled_ < cacheLifetimeSeconds;
  status_ = LastFetchStatus::Pending;
  // A cached fetch still goes through the queue, so callers get the same order of events either
  // way.
  tasks_.Post(cached ? 0.0f : kFetchSeconds, [this, cached, done = std::move(done)] {
    RemoteTask task;
    if (!cached) {
      nlohmann::json values;
      std::string error;
      if (ReadSource(values, error)) {
        fetched_ = std::move(values);
        fetchedFrom_ = sourcePath_.empty() ? std::string("scripted remote values") : sourcePath_;
        haveFetched_ = true;
        lastFetchTime_ = clock_.Now();
        lastFetchUnscaled_ = time_.unscaledTime;
      } else {
        log_.Error("Remote config: fetch failed: {}", error);
        // Set before done is called, so the callback sees the outcome. It also rules out caching
        // on the next call, which will read the source again. The values of the last good fetch
        // stay in fetched_.
        status_ = LastFetchStatus::Failure;
        task.isFaulted = true;
        task.error = error;
        if (done) done(task);
        return;
      }
    }
    status_ = LastFetchStatus::Success;
    if (done) done(task);
  });
}

void RemoteConfigService::Activate(RemoteTaskDone done) {
  tasks_.Post(0, [this, done = std::move(done)] {
    RemoteTask task;
    if (haveFetched_) {
      // The values are copied, not moved: a second Activate with no new fetch finds both equal and
      // reports false.
      task.result = active_ != fetched_;
      active_ = fetched_;
      activeFrom_ = fetchedFrom_;
    }
    if (done) done(task);
  });
}

std::optional<int64_t> RemoteConfigService::AsLong(const nlohmann::json& v) const {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(v.get<uint64_t>());
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  // "Off" sent as 0.0 or false must read as 0, not fall back to a default that
  // may well be 1 (on).
  if (v.is_number_float()) return WholeOf(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_string()) return ParseWhole(v.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> RemoteConfigService::AsText(const nlohmann::json& v) const {
  if (v.is_string()) return v.get<std::string>();
  // A whole number sent with a zero fraction reads as its integer text (1.0: "1").
  if (v.is_number_float())
    if (auto n = WholeOf(v.get<double>())) return std::to_string(*n);
  // What is left keeps its JSON spelling: 1.5 reads as "1.5" and true as "true", though AsLong
  // reads true as 1.
  if (v.is_number() || v.is_boolean()) return v.dump();
  return std::nullopt;
}

int64_t RemoteConfigService::DefaultLong(std::string_view key) const {
  auto it = defaults_.find(key);
  if (it == defaults_.end()) {
    log_.Warning("Remote config: \"{}\" has neither a value nor a default; reading 0", key);
    return 0;
  }
  if (const auto* n = std::get_if<int64_t>(&it->second)) return *n;
  const std::string& text = std::get<std::string>(it->second);
  if (auto n = ParseWhole(text)) return *n;
  log_.Warning("Remote config: the default of \"{}\" is \"{}\", not a whole number; reading 0", key, text);
  return 0;
}

std::string RemoteConfigService::DefaultText(std::string_view key) const {
  auto it = defaults_.find(key);
  if (it == defaults_.end()) {
    log_.Warning("Remote config: \"{}\" has neither a value nor a default; reading \"\"", key);
    return {};
  }
  if (const auto* n = std::get_if<int64_t>(&it->second)) return std::to_string(*n);
  return std::get<std::string>(it->second);
}

int64_t RemoteConfigService::GetLong(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) return DefaultLong(key);
  if (auto n = AsLong(*it)) return *n;
  // Looked up before the warning so the message can show it; if the default is missing too,
  // DefaultLong logs its own line first.
  const int64_t d = DefaultLong(key);
  log_.Warning("Remote config: {}: \"{}\" = {} is not a whole number within 64 bits; using the default {}", activeFrom_,
               key, Shown(*it), d);
  return d;
}

std::string RemoteConfigService::GetString(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) return DefaultText(key);
  if (auto t = AsText(*it)) return *t;
  std::string d = DefaultText(key);
  log_.Warning("Remote config: {}: \"{}\" = {} is not a text or a number; using the default \"{}\"", activeFrom_, key,
               Shown(*it), d);
  return d;
}

std::string RemoteConfigService::LoadOrCreateToken() {
  namespace fs = std::filesystem;
  // Once set, the token stays fixed for the run, even when saving it fails.
  if (!token_.empty()) return token_;
  const fs::path file = profileDir_.empty() ? fs::path() : fs::path(profileDir_) / kTokenFile;
  if (!file.empty()) {
    std::ifstream in(file);
    std::string saved;
    // A damaged or partial file fails IsToken and leads to a new token below.
    if (in && std::getline(in, saved) && IsToken(saved)) {
      token_ = saved;
      return token_;
    }
  }
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string t;
  // Each draw keeps 4 bits, so 32 digits carry 128 bits and satisfy IsToken on the next launch.
  for (int i = 0; i < 32; ++i) t += kHex[rd() & 15u];
  token_ = t;
  if (file.empty()) return token_;

  // Written to a private file first, then moved into place, so the token is never
  // readable by others and a crash never leaves half a token behind.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path tmp = file.string() + ".tmp";
  bool saved = false;
  {
    std::ofstream out(tmp, std::ios::trunc);
    if (out) {
      // Access is narrowed while the file is still empty; if that fails, the token is not written
      // to it.
      fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
      if (!ec) {
        out << token_ << "\n";
        // Closing flushes, and a write error such as a full disk may show only then, so good() is
        // asked afterwards.
        out.close();
        saved = out.good();
      }
    }
  }
  if (saved) {
    fs::rename(tmp, file, ec);
    saved = !ec;
  }
  if (!saved) {
    fs::remove(tmp, ec);
    log_.Error("Remote config: the installation token could not be saved in {}; a new one will be made next launch",
               file.string());
  }
  return token_;
}

void RemoteConfigService::RequestInstallationToken(std::function<void(bool, const std::string&)> done) {
  // The first request may touch the disk inside this task; later ones are answered from token_.
  tasks_.Post(0, [this, done = std::move(done)] {
    const std::string token = LoadOrCreateToken();
    if (done) done(!token.empty(), token);
  });
}

}  // namespace yoink
