/*
 * Gives scenario scripts this game's own commands and expectations. Each is a function that checks
 * its arguments and returns a closure, which later does the work on a ScenarioRun and so captures
 * its arguments by value. The steps for hints, ads and consent drive the game through the scripted
 * pointer and counted frames. Expectations read the analytics file through RecordedEvents,
 * starting at the offset the first boot command left in the run's command state. Bad arguments and
 * steps that cannot go on throw ScenarioError, while a check that does not hold returns a
 * CheckResult with the expected and found texts.
 */
#include "game/scenario/game_scenario_commands.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json_limits.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_run.h"
#include "engine/scenario/value_compare.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/bot/bot.h"
#include "game/hand/drag_hand.h"
#include "game/publisher_sdk/analytics_service.h"
#include "game/publisher_sdk/consent_dialog.h"
#include "game/publisher_sdk/house_ad_overlay.h"
#include "game/publisher_sdk/publisher_services.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace yoink {

namespace {

namespace fs = std::filesystem;

// Names a byte offset into the analytics file: the first boot command writes it and RecordedEvents
// seeks to it.
constexpr const char* kAnalyticsStartKey = "analyticsFileStart";
constexpr double kHintDragSpeed = 6.0;  // world units a second, as the bot drags

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

PublisherServices& RequireServices(ScenarioRun& run) {
  PublisherServices* s = run.GameEngine().GetSystem<PublisherServices>();
  if (!s) throw ScenarioError("the publisher services installed in the game", "none");
  return *s;
}

// Presses and releases on `target` through the scripted pointer, as a finger would.
void Tap(ScenarioRun& run, GameObject& target, std::string_view what) {
  // Looked up before the press, so a target without a screen position fails before the pointer is
  // touched.
  std::optional<glm::vec2> p = run.ScreenPositionOf(target);
  if (!p) throw ScenarioError(fmt::format("a screen position for {}", what), "none");
  run.PointerPress(*p);
  run.PointerRelease();
}

fs::path AnalyticsFile(ScenarioRun& run) { return fs::path(run.ProfileDir()) / AnalyticsService::kAnalyticsFile; }

// A file that is not there yet counts as size 0, so a fresh profile is read from its start.
uintmax_t FileSize(const fs::path& path) {
  std::error_code ec;
  uintmax_t n = fs::file_size(path, ec);
  return ec ? 0 : n;
}

// The analytics records written since the run's first boot, each line a JSON object.
std::vector<nlohmann::json> RecordedEvents(ScenarioRun& run) {
  const fs::path path = AnalyticsFile(run);
  std::vector<nlohmann::json> out;
  // Binary mode keeps the seek offset in step with the byte size that FileSize reports.
  std::ifstream in(path, std::ios::binary);
  // No file means no events, which is not an error: a no-event expectation then passes.
  if (!in) return out;
  // Until a boot command has stored the offset there is no number here, and the whole file is
  // read. If the file held 1200 bytes before the first boot, reading starts at byte 1200.
  const nlohmann::json& start = run.CommandState()[kAnalyticsStartKey];
  if (start.is_number_unsigned()) in.seekg(static_cast<std::streamoff>(start.get<uintmax_t>()));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    // With exceptions off, broken text comes back as discarded and is reported with its record
    // number and first 80 characters. The number counts blank lines too.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("type"))
      throw ScenarioError(fmt::format("analytics records of one JSON object a line in {}", path.string()),
                          fmt::format("{} (record {} since the first boot)", Quoted(line.substr(0, 80)), number));
    out.push_back(std::move(j));
  }
  return out;
}

// A matching record without a value adds 0.0, so the size of the list is the number of times the
// event was recorded.
std::vector<double> DesignValues(const std::vector<nlohmann::json>& events, const std::string& name) {
  std::vector<double> values;
  for (const nlohmann::json& e : events)
    if (e.value("type", "") == "design" && e.value("id", "") == name) values.push_back(e.value("value", 0.0));
  return values;
}

std::string ValuesText(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += (out.empty() ? "" : ", ") + fmt::format("{}", v);
  return out;
}

std::string DesignSummary(const std::vector<nlohmann::json>& events) {
  size_t n = 0;
  std::string last;
  for (const nlohmann::json& e : events)
    if (e.value("type", "") == "design") {
      ++n;
      last = e.value("id", "");
    }
  return n == 0 ? "no design events recorded" : fmt::format("{} design events, the last {}", n, Quoted(last));
}

// Without VALUE, one event of that name is enough. With it, at least one of them must carry that
// value, whatever the others hold.
Check ExpectEvent(const Args& a) {
  a.Expect(1, 2);
  std::string name = a[0];
  std::optional<double> want;
  if (a.Count() == 2) want = a.Number(1, "VALUE");
  return [name, want](ScenarioRun& run) -> CheckResult {
    std::vector<nlohmann::json> events = RecordedEvents(run);
    std::vector<double> values = DesignValues(events, name);
    bool ok = want ? std::ranges::any_of(values, [&](double v) { return CompareValues(fmt::format("{}", v), CompareOp::Equal, fmt::format("{}", *want)); })
                   : !values.empty();
    std::string expected = want ? fmt::format("a design event {} with value {}", name, *want) : fmt::format("a design event {}", name);
    // If the name was recorded with other values, these are listed; if it was not recorded at all,
    // a summary of the design events is shown.
    std::string found = values.empty() ? DesignSummary(events) : fmt::format("{} with values {}", name, ValuesText(values));
    return {ok, expected, found};
  };
}

Check ExpectEvents(const Args& a) {
  a.Expect(2, 2);
  std::string name = a[0];
  long long count = a.Integer(1, "COUNT");
  // Refused here because the check casts the count to size_t, where -1 would turn into a huge
  // number.
  if (count < 0) throw ScenarioError("a COUNT of 0 or more", Quoted(a[1]));
  return [name, count](ScenarioRun& run) -> CheckResult {
    size_t n = DesignValues(RecordedEvents(run), name).size();
    // The count must match exactly, so a COUNT of 0 passes in the same cases as no-event.
    return {n == static_cast<size_t>(count), fmt::format("{} design events {}", count, name), std::to_string(n)};
  };
}

Check ExpectNoEvent(const Args& a) {
  a.Expect(1, 1);
  std::string name = a[0];
  return [name](ScenarioRun& run) -> CheckResult {
    std::vector<double> values = DesignValues(RecordedEvents(run), name);
    return {values.empty(), fmt::format("no design event {}", name),
            fmt::format("{} of them, values {}", values.size(), ValuesText(values))};
  };
}

Check ExpectProgression(const Args& a) {
  a.Expect(2, 2);
  std::string status = a[0];
  // Checked while the arguments are read, so a misspelt status is reported as such and not as a
  // missing event.
  if (status != "Start" && status != "Complete" && status != "Fail")
    throw ScenarioError("a progression status Start, Complete or Fail", Quoted(status));
  std::string label = a[1];
  return [status, label](ScenarioRun& run) -> CheckResult {
    std::vector<std::string> seen;
    for (const nlohmann::json& e : RecordedEvents(run)) {
      if (e.value("type", "") != "progression") continue;
      // The first record with both the status and the label ends the check. The others are
      // collected for the failure text, such as "only Start 1, Fail 1".
      if (e.value("status", "") == status && e.value("label", "") == label) return {true, "", ""};
      seen.push_back(e.value("status", "") + " " + e.value("label", ""));
    }
    std::string found = seen.empty() ? "no progression events recorded" : "only ";
    for (size_t i = 0; i < seen.size(); ++i) found += (i ? ", " : "") + seen[i];
    return {false, fmt::format("a progression event {} {}", status, label), found};
  };
}

}  // namespace

void AddGameCommands(ScenarioCommands& c) {
  c.Add("remote", "remote KEY JSON-VALUE", [](const Args& a) -> Step {
    a.Expect(2, 2);
    std::string key = a[0];
    // A value nested this deep would overflow the stack of whatever copies it.
    if (JsonTextTooDeepAt(a[1]))
      throw ScenarioError(fmt::format("a value nested at most {} deep", kMaxJsonDepth), "a deeper one");
    // Parsed without exceptions, so text that is not valid JSON comes back as discarded and gets
    // the error below, which shows the accepted forms.
    nlohmann::json v = nlohmann::json::parse(a[1], nullptr, false);
    if (v.is_discarded())
      throw ScenarioError("a JSON value for KEY " + key + " (1, \"text\" in single quotes, true)", Quoted(a[1]));
    return [key, v](ScenarioRun& run) { run.Settings().remoteConfig[key] = v; };
  });
  c.Add("ads", "ads load|ready|never|fail", [](const Args& a) -> Step {
    a.Expect(1, 1);
    std::optional<AdsMode> mode = ParseAdsMode(a[0]);
    if (!mode) throw ScenarioError("an ads mode load, ready, never or fail", Quoted(a[0]));
    std::string name = a[0];
    return [name, mode](ScenarioRun& run) {
      // Before a boot only the settings change; in a running game the mediation is switched as
      // well.
      run.Settings().adsMode = name;
      if (run.Running()) RequireServices(run).Mediation().SetMode(*mode);
    };
  });
  c.Add("boot", "boot", [](const Args& a) -> Step {
    a.Expect(0, 0);
    return [](ScenarioRun& run) {
      // Events count from here: a profile handed to the run may hold older ones.
      if (run.Boots() == 0) run.CommandState()[kAnalyticsStartKey] = FileSize(AnalyticsFile(run));
      // Comes after the file size is read, so records written while booting count for the run. A
      // second boot keeps the first offset, so events from before a restart still count.
      run.Boot();
    };
  });
  // Drags the current level's hand along its hint path, holding where a point
  // asks for it ("P3 wait 1.5"), and lets go once the hand has caught up with
  // the finger at the path's end: the bot's drag, inside a played game.
  c.Add("follow-hint", "follow-hint [SPEED]", [](const Args& a) -> Step {
    a.Expect(0, 1);
    const double speed = a.Count() == 1 ? a.Number(0, "SPEED") : kHintDragSpeed;
    if (speed <= 0) throw ScenarioError("a SPEED above 0 (world units a second)", Quoted(a[0]));
    if (speed > 1000) throw ScenarioError("a SPEED up to 1000 (world units a second)", Quoted(a[0]));
    return [speed](ScenarioRun& run) {
      Ref<DragHand> hand = run.GameEngine().GetScene().FindObjectOfType<DragHand>();
      if (!hand) throw ScenarioError("a hand in the level on screen", "none");
      const std::vector<BotStep> route = HintRoute(*hand);
      if (route.empty()) throw ScenarioError("a hint path in the level on screen", "none");
      // The finger starts where the hand is, so the first leg runs from there to the first point
      // of the route.
      glm::vec2 at(hand->GetTransform().Position());
      if (std::string why = RouteProblem(route, at, static_cast<float>(speed)); !why.empty())
        throw ScenarioError("a hint path that can be followed", why);
      Input& in = run.GameInput();
      run.PointerPress(in.WorldToScreen({at, 0}));
      for (const BotStep& point : route) {
        // At the default speed of 6, a leg of 3 world units gets the frames of 0.5 seconds. The
        // minimum of 1 still gives a point at zero distance its own pointer move.
        const int frames = std::max(1, run.FramesFor(glm::length(point.at - at) / speed));
        run.PointerMove(in.WorldToScreen({point.at, 0}), frames);
        at = point.at;
        if (point.wait > 0) run.Frames(run.FramesFor(point.wait));
        // The hand is tested again after each leg, because the frames just run may have ended the
        // level or the game.
        if (!run.Running() || !hand) return;  // lost on the way: the level ends as it would
      }
      // Allows up to 2 seconds for the hand to come within 0.05 units of the last point. If it
      // does not, the pointer is released all the same.
      for (int i = run.FramesFor(2.0); i > 0 && hand && run.Running(); --i) {
        if (glm::length(glm::vec2(hand->GetTransform().Position()) - at) < 0.05f) break;
        run.Frames(1);
      }
      if (run.Running()) run.PointerRelease();
    };
  });
  c.Add("ad", "ad finish|close", [](const Args& a) -> Step {
    a.Expect(1, 1);
    std::string what = a[0];
    if (what != "finish" && what != "close") throw ScenarioError("ad finish or ad close", Quoted(what));
    return [what](ScenarioRun& run) {
      PublisherServices& s = RequireServices(run);
      if (!s.Mediation().State().active) throw ScenarioError("a house ad on screen", "none playing");
      if (!s.HouseAdScreen()) run.Frames(1);  // it is built at the start of the frame after the show
      HouseAdOverlay* overlay = s.HouseAdScreen();
      if (!overlay) throw ScenarioError("the house ad drawn on screen", "a house ad playing with nothing drawn");
      if (what == "close") {
        Button* close = overlay->CloseButton();
        if (!close) throw ScenarioError("the house ad's close button", "none");
        Tap(run, close->Object(), "the house ad's close button");
        // The tap itself reports nothing, so the ad's state is read to learn whether the button
        // took it.
        if (run.Running() && s.Mediation().State().active)
          throw ScenarioError("the house ad closed by its X button", "it still playing (the button did not take the tap)");
        return;
      }
      // Finishing is watching: the countdown runs out, the overlay pays and closes itself.
      const double limit = s.Settings().houseAdSeconds + HouseAdOverlay::kEarnedSeconds + 1.0;
      // Runs one frame at a time and stops as soon as the ad ends. The limit leaves 1 second
      // beyond the ad's own two periods.
      for (int i = run.FramesFor(limit); i > 0 && run.Running() && s.Mediation().State().active; --i) run.Frames(1);
      if (run.Running() && s.Mediation().State().active)
        throw ScenarioError(fmt::format("the house ad to play out within {} s", limit),
                            fmt::format("it still showing {}", Quoted(s.HouseAdScreen() ? s.HouseAdScreen()->Countdown() : "")));
    };
  });
  c.Add("consent", "consent accept|decline", [](const Args& a) -> Step {
    a.Expect(1, 1);
    std::string answer = a[0];
    if (answer != "accept" && answer != "decline") throw ScenarioError("consent accept or consent decline", Quoted(answer));
    return [answer](ScenarioRun& run) {
      PublisherServices& s = RequireServices(run);
      if (!s.ConsentPending()) throw ScenarioError("the consent dialog on screen", "consent already answered");
      // Gives the dialog one frame to appear when the question is pending but nothing is drawn
      // yet.
      if (!s.ConsentScreen()) run.Frames(1);
      ConsentDialog* dialog = s.ConsentScreen();
      if (!dialog) throw ScenarioError("the consent dialog on screen", "none drawn");
      Button* button = answer == "accept" ? dialog->AcceptButton() : dialog->DeclineButton();
      if (!button) throw ScenarioError("the dialog's " + answer + " button", "none");
      Tap(run, button->Object(), "the consent " + answer + " button");
      // A game that stopped running during the tap is not counted as a failed answer.
      if (run.Running() && s.ConsentPending())
        throw ScenarioError("the consent answered by its " + answer + " button", "the question still open (the button did not take the tap)");
    };
  });

  // These names follow the word expect in a script. Each is paired with the function that reads
  // its arguments and returns the check.
  c.AddExpectation("event", "expect event NAME [VALUE]", ExpectEvent);
  c.AddExpectation("events", "expect events NAME COUNT", ExpectEvents);
  c.AddExpectation("no-event", "expect no-event NAME", ExpectNoEvent);
  c.AddExpectation("progression", "expect progression Start|Complete|Fail LABEL", ExpectProgression);
}

}  // namespace yoink
