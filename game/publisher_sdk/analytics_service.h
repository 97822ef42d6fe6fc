#pragma once
// The desktop analytics and attribution back-end: design events (id, value),
// level progression events (status, label, score) and attribution events (by token),
// each appended as one JSON line to analytics.jsonl or attribution.jsonl in the
// profile folder, and kept in memory for scripted tests to read.
//
// Files are written only with the player's consent: events sent before the consent
// answer wait in memory, and are written when the player accepts or dropped when
// they decline; after a decline nothing is written. The in-memory record counts
// every event either way. A file that cannot be written is an error naming it
// (once); the in-memory record is unaffected.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Clock;
class Log;

enum class LevelStatus { Start = 1, Complete = 2, Fail = 3 };
std::string_view LevelStatusName(LevelStatus status);

struct AnalyticsEvent {
  enum class Kind { Design, Progression };
  Kind kind = Kind::Design;
  std::string name;  // design: the event id; progression: the level label
  double value = 0;  // design only
  LevelStatus status = LevelStatus::Start;  // progression only
  int score = -1;                           // progression only
};

class AnalyticsService {
 public:
  static constexpr std::string_view kAnalyticsFile = "analytics.jsonl";
  static constexpr std::string_view kAttributionFile = "attribution.jsonl";

  // `log` and `clock` must outlive the service. Empty `profileDir`: nothing is written.
  AnalyticsService(Log& log, const Clock& clock, std::string profileDir);

  void NewDesignEvent(std::string_view eventId, double eventValue);
  void NewProgressionEvent(LevelStatus status, std::string_view label, int score);
  // Sends one attribution event; a token that is not six lower-case letters or
  // digits is a warning and is not sent.
  void TrackAttribution(std::string_view token);

  // The consent answer: nullopt while unanswered.
  void SetConsent(std::optional<bool> accepted);

  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  size_t CountDesign(std::string_view eventId) const;
  size_t CountProgression(LevelStatus status, std::string_view label) const;
  const std::vector<std::string>& AttributionTokens() const { return attribution_; }

 private:
  void Write(std::string_view file, std::string line);
  void Append(std::string_view file, const std::string& line);

  Log& log_;
  const Clock& clock_;
  std::string profileDir_;
  std::optional<bool> consent_;
  std::vector<std::pair<std::string_view, std::string>> waiting_;  // lines held until the answer
  std::vector<AnalyticsEvent> events_;
  std::vector<std::string> attribution_;
  bool reportedFailure_ = false;
};

}  // namespace yoink
