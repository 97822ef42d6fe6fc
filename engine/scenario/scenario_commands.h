#pragma once
// The commands a scenario script may use, by name, and the expectations that
// `expect` and `await` check. The engine registers the generic ones
// (AddStandardCommands); the game adds its own the same way.
//
// A command is prepared once per script line while the whole script is checked,
// before anything runs: `prepare` reads the arguments and throws ScenarioError
// for malformed ones; what it returns runs when the line is reached. So a typo
// on the last line is reported before the first line runs.
//
//   commands.Add("jump", "jump HEIGHT", [](const Args& a) -> Step {
//     a.Expect(1, 1);
//     double h = a.Number(0, "HEIGHT");
//     return [h](ScenarioRun& run) { ... };
//   });

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class ScenarioRun;
class GameObject;

// A line that cannot be run, or an expectation that did not hold: what was
// expected and what was found. Reported as "FILE:LINE: <line>: expected X, found Y".
class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(std::string expected, std::string found)
      : std::runtime_error("expected " + expected + ", found " + found),
        expected_(std::move(expected)), found_(std::move(found)) {}
  const std::string& Expected() const { return expected_; }
  const std::string& Found() const { return found_; }

 private:
  std::string expected_, found_;
};

// The words after the command name, with checked conversions.
class ScenarioCommands;

class Args {
 public:
  Args(const ScenarioCommands& commands, std::string_view usage, std::span<const std::string> words)
      : commands_(&commands), usage_(usage), words_(words) {}
  // The registry the line is prepared with (for commands that nest expectations).
  const ScenarioCommands& Commands() const { return *commands_; }
  size_t Count() const { return words_.size(); }
  const std::string& operator[](size_t i) const { return words_[i]; }
  std::span<const std::string> Words() const { return words_; }
  std::span<const std::string> From(size_t i) const { return words_.subspan(std::min(i, words_.size())); }
  const std::string& Usage() const { return usage_; }

  // Throws unless there are min..max words (max < 0: no limit).
  void Expect(size_t min, long max) const;
  // The word as a finite number; `what` names it in the message.
  double Number(size_t i, std::string_view what) const;
  // The word as a whole number.
  long long Integer(size_t i, std::string_view what) const;
  // The words from i on, joined by single blanks.
  std::string Rest(size_t i) const;
  // Other words under the same usage, for reading parts of a word.
  Args With(std::span<const std::string> words) const { return Args(*commands_, usage_, words); }

 private:
  const ScenarioCommands* commands_;
  std::string usage_;
  std::span<const std::string> words_;
};

using Step = std::function<void(ScenarioRun&)>;

struct CheckResult {
  bool ok = false;
  std::string expected;  // "Player active"
  std::string found;     // "it inactive or missing"
};
using Check = std::function<CheckResult(ScenarioRun&)>;

class ScenarioCommands {
 public:
  using CommandPrepare = std::function<Step(const Args&)>;
  using ExpectationPrepare = std::function<Check(const Args&)>;
  // The screen position (pixels) of an object, when this locator knows how to place it.
  using Locator = std::function<std::optional<glm::vec2>(ScenarioRun&, GameObject&)>;
  // The active button whose label reads `label`, or null.
  using ButtonFinder = std::function<GameObject*(ScenarioRun&, std::string_view label)>;

  // Registers (or replaces) a command. `usage` reads like "move X Y [SECONDS]".
  void Add(std::string name, std::string usage, CommandPrepare prepare);
  // Registers (or replaces) an expectation, used as `expect NAME ...` and `await S NAME ...`.
  void AddExpectation(std::string name, std::string usage, ExpectationPrepare prepare);
  // Locators and finders added later are asked first (the UI knows better than the world).
  void AddLocator(Locator locator) { locators_.insert(locators_.begin(), std::move(locator)); }
  void AddButtonFinder(ButtonFinder finder) { finders_.insert(finders_.begin(), std::move(finder)); }

  // Prepares one script line (its words, command first). Throws ScenarioError.
  Step Prepare(std::span<const std::string> words) const;
  // Prepares an expectation from its words (its name first). Throws ScenarioError.
  Check PrepareExpectation(std::span<const std::string> words) const;

  const std::vector<Locator>& Locators() const { return locators_; }
  const std::vector<ButtonFinder>& ButtonFinders() const { return finders_; }
  std::vector<std::string> CommandNames() const;
  std::vector<std::string> ExpectationNames() const;

 private:
  struct Command {
    std::string usage;
    CommandPrepare prepare;
  };
  struct Expectation {
    std::string usage;
    ExpectationPrepare prepare;
  };
  std::map<std::string, Command, std::less<>> commands_;
  std::map<std::string, Expectation, std::less<>> expectations_;
  std::vector<Locator> locators_;
  std::vector<ButtonFinder> finders_;
};

// The generic commands and expectations (screen, profile, pref, clock, url, remote,
// scene, boot, quit, kill, wait, press, move, release, press-on, move-to, click,
// call, expect, await, screenshot; expectations active, inactive, value, text,
// pref, log), the world and UI locators and the button finder by label.
void AddStandardCommands(ScenarioCommands& commands);

}  // namespace yoink
