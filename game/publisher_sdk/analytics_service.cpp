/*
 * Events are recorded in memory first, then turned into a JSON line stamped with the current time
 * and handed to Write. Write drops, holds or appends the line according to the profile folder and
 * the consent answer, and SetConsent releases or discards the held ones. Append alone touches the
 * disk, and a failure there goes no further than the log.
 */
#include "game/publisher_sdk/analytics_service.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/publisher_sdk/publisher_settings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace yoink {

std::string_view LevelStatusName(LevelStatus status) {
  switch (status) {
    case LevelStatus::Start: return "Start";
    case LevelStatus::Complete: return "Complete";
    case LevelStatus::Fail: return "Fail";
  }
  // Reached only with a value outside the enumerators, such as a cast integer.
  return "Start";
}

AnalyticsService::AnalyticsService(Log& log, const Clock& clock, std::string profileDir)
    : log_(log), clock_(clock), profileDir_(std::move(profileDir)) {}

void AnalyticsService::NewDesignEvent(std::string_view eventId, double eventValue) {
  events_.push_back(AnalyticsEvent{AnalyticsEvent::Kind::Design, std::string(eventId), eventValue, LevelStatus::Start, -1});
  nlohmann::json j = {{"time", clock_.Now().ToText()}, {"type", "design"}, {"id", eventId}, {"value", eventValue}};
  // Indent -1 keeps the record on one line, as line breaks inside strings are escaped. The replace
  // handler substitutes invalid UTF-8, where the default one would throw.
  Write(kAnalyticsFile, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsService::NewProgressionEvent(LevelStatus status, std::string_view label, int score) {
  events_.push_back(AnalyticsEvent{AnalyticsEvent::Kind::Progression, std::string(label), 0, status, score});
  nlohmann::json j = {{"time", clock_.Now().ToText()}, {"type", "progression"}, {"status", LevelStatusName(status)},
                      {"label", label}, {"score", score}};
  Write(kAnalyticsFile, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsService::TrackAttribution(std::string_view token) {
  // A refused token is not recorded in memory either, so AttributionTokens lists accepted ones
  // only.
  if (!IsAttributionToken(token)) {
    log_.Warning("Attribution: \"{}\" is not an event token (six lower-case letters or digits); not sent", token);
    return;
  }
  attribution_.emplace_back(token);
  nlohmann::json j = {{"time", clock_.Now().ToText()}, {"token", token}};
  Write(kAttributionFile, j.dump());
}

void AnalyticsService::SetConsent(std::optional<bool> accepted) {
  consent_ = accepted;
  // Going back to nullopt keeps the lines already held and makes Write hold new ones again.
  if (!consent_) return;
  // Taken into a local first, so a decline simply lets them go with it. On acceptance they are
  // written in the order they were sent, with their original times.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  if (*consent_)
    for (auto& [file, line] : waiting) Append(file, line);
}

void AnalyticsService::Write(std::string_view file, std::string line) {
  // Tested before consent, so without a folder no lines pile up in waiting_.
  if (profileDir_.empty()) return;
  if (!consent_) {
    // The file name is held as a view, so it must refer to storage that outlives the wait, as the
    // two static constants do.
    waiting_.emplace_back(file, std::move(line));
    return;
  }
  if (*consent_) Append(file, line);
}

void AnalyticsService::Append(std::string_view file, const std::string& line) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(profileDir_) / file;
  std::error_code ec;
  // This overload reports through `ec` instead of throwing; a folder that could not be made shows
  // up below as a stream that fails to open.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  // Flushing before the test brings errors from buffered output, such as a full disk, into the
  // stream's state.
  out.flush();
  if (!out && !reportedFailure_) {
    reportedFailure_ = true;
    log_.Error("Analytics: cannot write to {}; events are kept in memory only", path.string());
  }
}

size_t AnalyticsService::CountDesign(std::string_view eventId) const {
  size_t n = 0;
  for (const AnalyticsEvent& e : events_) n += e.kind == AnalyticsEvent::Kind::Design && e.name == eventId;
  return n;
}

size_t AnalyticsService::CountProgression(LevelStatus status, std::string_view label) const {
  size_t n = 0;
  for (const AnalyticsEvent& e : events_)
    n += e.kind == AnalyticsEvent::Kind::Progression && e.status == status && e.name == label;
  return n;
}

}  // namespace yoink
