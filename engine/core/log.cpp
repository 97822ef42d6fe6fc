/*
 * Sends each line to stderr and an optional file through two spdlog loggers, and to the attached
 * LogCaptures. Write is the common path: the loggers get the text with control characters escaped,
 * while captures get it unchanged beside its level. A LogCapture attaches itself when constructed
 * and detaches when destroyed, so the Log must outlive it. captureMutex_ is held while the list of
 * captures changes and while lines are handed to them.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace yoink {

namespace {
spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}
// A log line is one line: control characters in it (a newline or a terminal escape
// inside a launch URL, a file name, a remote value) are written as escapes, so
// outside text can neither forge lines nor drive the terminal.
bool NeedsEscape(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0 &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80)
      return true;  // U+0080..U+009F, the C1 controls
  }
  return false;
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
    else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
             static_cast<unsigned char>(text[i + 1]) < 0xa0)
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[++i]));
    else out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

std::string Log::EscapeControls(std::string_view text) { return NeedsEscape(text) ? Escaped(text) : std::string(text); }

Log::Log(bool toStderr, const std::string& filePath) : toStderr_(toStderr) {
  // Loggers are built by hand and never registered, so that several engines
  // (one per test) never share or clash in spdlog's global registry.
  stderrLogger_ = std::make_shared<spdlog::logger>("yoink", std::make_shared<spdlog::sinks::stderr_sink_mt>());
  stderrLogger_->set_pattern("[%l] %v");
  // Comes after the stderr logger is built, because a file that fails to open is reported through
  // Write, which may use that logger.
  SetFile(filePath);
}

Log::~Log() = default;

void Log::SetFile(const std::string& path) {
  // The old file is let go first, so it is no longer written to even when the new one cannot be
  // opened.
  fileLogger_.reset();
  if (path.empty()) return;
  try {
    fileLogger_ = std::make_shared<spdlog::logger>("yoink-file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
    fileLogger_->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // Info is the lowest level ToSpd returns, so every line is flushed as it is written.
    fileLogger_->flush_on(spdlog::level::info);
  } catch (const spdlog::spdlog_ex& e) {
    fileLogger_.reset();
    Write(LogLevel::Warning, fmt::format("log file {} could not be opened: {}", path, e.what()));
  }
}

void Log::Write(LogLevel level, std::string_view text) {
  if (toStderr_ || fileLogger_) {
    // Owns the text that `line` views after escaping, so it has to live until both loggers have
    // run. Text without control characters is not copied.
    std::string escaped;
    std::string_view line = text;
    if (NeedsEscape(text)) line = escaped = Escaped(text);
    if (toStderr_) stderrLogger_->log(ToSpd(level), line);
    if (fileLogger_) fileLogger_->log(ToSpd(level), line);
  }
  std::lock_guard lock(captureMutex_);
  for (LogCapture* c : captures_) c->lines_.push_back({level, std::string(text)});
}

void Log::Attach(LogCapture* c) {
  std::lock_guard lock(captureMutex_);
  captures_.push_back(c);
}

void Log::Detach(LogCapture* c) {
  std::lock_guard lock(captureMutex_);
  captures_.erase(std::remove(captures_.begin(), captures_.end(), c), captures_.end());
}

LogCapture::LogCapture(Log& log) : log_(log) { log_.Attach(this); }
LogCapture::~LogCapture() { log_.Detach(this); }

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(fragment) != std::string::npos; });
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
size_t LogCapture::Count(std::string_view fragment) const {
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                           [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace yoink
