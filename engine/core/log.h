#pragma once
// The engine's log: info, warning and error lines to stderr, an optional log file,
// and any number of capture sinks that tests use to assert what was written.
//
// One Log lives in the engine context; every module and component writes through it.
// Lines are written as given ("[RATE] ...", "BE CAREFUL : ..."); the level is kept
// beside the text, not baked into it, so captured lines compare plainly. On stderr
// and in the file each line stays one line: control characters (from a launch URL,
// a file name, a remote value) are written as escapes ("\n", "\x1b").

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog { class logger; }

namespace yoink {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogCapture;

class Log {
 public:
  // Writes to stderr unless quiet; to `filePath` too when it is not empty.
  explicit Log(bool toStderr = true, const std::string& filePath = {});
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(LogLevel level, std::string_view text);

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <typename... A>
  void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <typename... A>
  void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
  template <typename... A>
  void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

  // `text` as it is written to stderr and the file: control characters escaped.
  static std::string EscapeControls(std::string_view text);

  // Opens (or switches to) a log file; an empty path closes it.
  void SetFile(const std::string& path);
  void SetStderr(bool on) { toStderr_ = on; }

 private:
  friend class LogCapture;
  void Attach(LogCapture* c);
  void Detach(LogCapture* c);

  bool toStderr_;
  std::shared_ptr<spdlog::logger> stderrLogger_;
  std::shared_ptr<spdlog::logger> fileLogger_;
  std::mutex captureMutex_;
  std::vector<LogCapture*> captures_;
};

// Records every line written to a Log while it exists. For tests.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // True when some captured line contains `fragment` (at `level`, when given).
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  Log& log_;
  std::vector<LogLine> lines_;
};

}  // namespace yoink
