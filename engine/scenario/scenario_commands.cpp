/*
 * Turns the words of a script line into a function to run later. Prepare and PrepareExpectation
 * look up the first word and hand the rest, with the usage text, to the registered prepare
 * function as Args. The checked readers in Args throw ScenarioError on malformed words, and an
 * empty function coming back is refused too, so a bad line fails before it is run.
 */
#include "engine/scenario/scenario_commands.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace yoink {

namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

// ---- Args

void Args::Expect(size_t min, long max) const {
  size_t n = words_.size();
  // A negative max is tested before the cast, which would turn it into a huge count. Expect(1, 2)
  // with three words throws with "3 arguments" as found.
  if (n >= min && (max < 0 || n <= static_cast<size_t>(max))) return;
  std::string found = n == 0 ? "no arguments" : fmt::format("{} argument{}", n, n == 1 ? "" : "s");
  throw ScenarioError(Usage(), found);
}

double Args::Number(size_t i, std::string_view what) const {
  if (i >= words_.size()) throw ScenarioError(fmt::format("a number for {} ({})", what, usage_), "nothing");
  const std::string& w = words_[i];
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  double v = std::strtod(w.c_str(), &end);
  // The whole word must be used up, so "12abc" fails; "1e999" fails on range, and "inf" and "nan"
  // parse but are not finite.
  if (w.empty() || end != w.c_str() + w.size() || errno == ERANGE || !std::isfinite(v))
    throw ScenarioError(fmt::format("a number for {}", what), Quoted(w));
  return v;
}

long long Args::Integer(size_t i, std::string_view what) const {
  if (i >= words_.size()) throw ScenarioError(fmt::format("a whole number for {} ({})", what, usage_), "nothing");
  const std::string& w = words_[i];
  char* end = nullptr;
  errno = 0;
  // Base 10 is fixed, so "010" is ten, while "0x10" and "1.5" stop early and are refused.
  long long v = std::strtoll(w.c_str(), &end, 10);
  if (w.empty() || end != w.c_str() + w.size() || errno == ERANGE)
    throw ScenarioError(fmt::format("a whole number for {}", what), Quoted(w));
  return v;
}

std::string Args::Rest(size_t i) const {
  std::string out;
  // An i at or past the end gives an empty string.
  for (size_t k = i; k < words_.size(); ++k) out += (k > i ? " " : "") + words_[k];
  return out;
}

// ---- the registry

void ScenarioCommands::Add(std::string name, std::string usage, CommandPrepare prepare) {
  commands_[std::move(name)] = {std::move(usage), std::move(prepare)};
}

void ScenarioCommands::AddExpectation(std::string name, std::string usage, ExpectationPrepare prepare) {
  expectations_[std::move(name)] = {std::move(usage), std::move(prepare)};
}

Step ScenarioCommands::Prepare(std::span<const std::string> words) const {
  if (words.empty()) throw ScenarioError("a command", "an empty line");
  auto it = commands_.find(words[0]);
  if (it == commands_.end()) throw ScenarioError(fmt::format("a command ({})", JoinNames(CommandNames())), Quoted(words[0]));
  // The Args is a temporary whose words only view the caller's, so prepare must copy whatever its
  // step needs later.
  Step step = it->second.prepare(Args(*this, it->second.usage, words.subspan(1)));
  if (!step) throw ScenarioError("a command that can run", Quoted(words[0]) + " with nothing to do");
  return step;
}

Check ScenarioCommands::PrepareExpectation(std::span<const std::string> words) const {
  if (words.empty()) throw ScenarioError(fmt::format("an expectation ({})", JoinNames(ExpectationNames())), "nothing");
  auto it = expectations_.find(words[0]);
  if (it == expectations_.end())
    throw ScenarioError(fmt::format("an expectation ({})", JoinNames(ExpectationNames())), Quoted(words[0]));
  Check check = it->second.prepare(Args(*this, it->second.usage, words.subspan(1)));
  if (!check) throw ScenarioError("an expectation that can be checked", Quoted(words[0]));
  return check;
}

std::vector<std::string> ScenarioCommands::CommandNames() const {
  std::vector<std::string> out;
  // The map iterates in key order, so the names come out sorted.
  for (const auto& [n, c] : commands_) out.push_back(n);
  return out;
}

std::vector<std::string> ScenarioCommands::ExpectationNames() const {
  std::vector<std::string> out;
  for (const auto& [n, e] : expectations_) out.push_back(n);
  return out;
}

}  // namespace yoink
