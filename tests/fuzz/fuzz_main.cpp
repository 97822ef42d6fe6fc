// Seeded mutation fuzzing of the readers of outside input: level and prefab files
// (through the prefab builder and the level check), remote configuration files and
// values, the progression list and scenario scripts.
//
//   yoink_fuzz --target prefab|remote|progression|script [--seconds S] [--seed N] [--runs N]
//
// Each run takes a seed input (real content plus small hostile cases), mutates it
// (byte flips, cuts, copies, splices, tokens such as "1e400" or a hundred "["), and
// feeds it to the reader. A reader may refuse an input only the documented way
// (LoadError, ScenarioError, a logged warning); anything else (another exception, a
// crash, a sanitizer report) stops the run after writing the input to
// "fuzz-<target>-crash.bin" and printing the seed and run number that replay it.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/script.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_numbering.h"
#include "game/flow/level_tree_check.h"
#include "game/game_components.h"
#include "game/hand/hand_components.h"
#include "game/publisher_sdk/deferred_tasks.h"
#include "game/publisher_sdk/remote_config_service.h"
#include "game/scenario/game_scenario_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace yoink {
namespace {

namespace fs = std::filesystem;

// The input being tried, kept where a crash handler can write it out.
std::string gInput;
char gCrashFile[256] = "fuzz-crash.bin";
uint64_t gSeed = 0, gRun = 0;

void WriteCrash() {
  const int fd = ::open(gCrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const char* p = gInput.data();
  size_t left = gInput.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
}

void OnCrash(int sig) {
  WriteCrash();
  char line[200];
  const int n = std::snprintf(line, sizeof line, "\nfuzz: signal %d at seed %llu run %llu; input in %s\n", sig,
                              static_cast<unsigned long long>(gSeed), static_cast<unsigned long long>(gRun), gCrashFile);
  if (n > 0) [[maybe_unused]] auto w = ::write(2, line, static_cast<size_t>(n));
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- mutation

const char* const kTokens[] = {
    "1e400", "-1e400", "1e-400", "2147483648", "-2147483649", "99999999999999999999", "0.0", "-0", "NaN", "true",
    "false", "null", "\"\"", "[]", "{}", "\\u0000", "\\ud800", "\xEF\xBB\xBF", "\xff", "\n", "\r\n", "\"/\"",
    "\"//\"", "\"./\"", "\"../..\"", "\"children\"", "\"prefab\"", "\"overrides\"", "\"components\"",
    "\"type\"", "\"GameController\"", "\"LevelContent\"", "\"DragHand\"", "\"Scenes/Main\"", "{\"x\": 1, \"q\": 2}",
    "wait 540000", "wait 1e30", "move 1 1 1e30", "pref K 99999999999999999999", "await 1e9", "#", "'", "\"",
    "\\", "screen 0 0", "boot", "follow-hint 1e-30",
};

std::string Mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(rng() % n); };
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 9) {
      case 0:  // flip a bit
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << (rng() % 8));
        break;
      case 1:  // a random byte
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(rng() & 0xff);
        break;
      case 2: {  // cut a stretch
        if (s.empty()) break;
        const size_t at = pick(s.size()), n = 1 + pick(std::min<size_t>(s.size() - at, 64));
        s.erase(at, n);
        break;
      }
      case 3: {  // copy a stretch elsewhere
        if (s.empty()) break;
        const size_t from = pick(s.size()), n = 1 + pick(std::min<size_t>(s.size() - from, 128));
        const std::string piece = s.substr(from, n);
        s.insert(pick(s.size() + 1), piece);
        break;
      }
      case 4:  // a token
        s.insert(pick(s.size() + 1), kTokens[pick(std::size(kTokens))]);
        break;
      case 5: {  // deep nesting
        const size_t depth = 1 + pick(rng() % 2 ? 300 : 20'000);
        const char open = rng() % 2 ? '[' : '{';
        s.insert(pick(s.size() + 1), std::string(depth, open));
        break;
      }
      case 6: {  // splice with another seed
        const std::string& other = corpus[pick(corpus.size())];
        if (other.empty() || s.empty()) break;
        s = s.substr(0, pick(s.size())) + other.substr(pick(other.size()));
        break;
      }
      case 7:  // cut short, as a broken download
        if (!s.empty()) s.resize(pick(s.size()));
        break;
      default: {  // a digit run made huge
        const size_t at = s.find_first_of("0123456789", pick(s.size() + 1));
        if (at != std::string::npos) s.insert(at, std::string(1 + pick(40), '9'));
        break;
      }
    }
    if (s.size() > (1u << 20)) s.resize(1u << 20);
  }
  return s;
}

// Mutates a JSON document by its structure, so the input gets past the parser and
// reaches the builder: a value replaced by a hostile one, an array element doubled,
// a key dropped or renamed. Text that is not JSON gets the byte mutations.
std::string MutateJson(const std::string& text, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_structured()) return Mutate(text, corpus, rng);
  static const nlohmann::json kValues[] = {
      1e308, -1, 0, 2147483648LL, -2147483649LL, 0.5, 1.0, "/", "//", "./x/", "../../..", "/Hand", "Hand/", "",
      "#ZZ", "Prefabs/Hand/Hand", "Scenes/Main", true, false, nullptr, nlohmann::json::array(),
      nlohmann::json::object(), nlohmann::json{{"x", 1}, {"q", 2}}, nlohmann::json::array({1, 2, 3, 4, 5}),
      nlohmann::json::array({nlohmann::json{{"type", "GameController"}}}),
      nlohmann::json::array({nlohmann::json{{"type", "LevelContent"}}, nlohmann::json{{"type", "DragHand"}}}),
      nlohmann::json{{"prefab", "Scenes/Main"}}, nlohmann::json{{"name", "N"}, {"position", {1e30, -1e30}}}};
  static const char* const kKeys[] = {"name", "prefab", "children", "components", "overrides", "type", "position",
                                      "rotation", "scale", "layer", "active", "tag", "enabled", "speed", "target"};
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    std::vector<nlohmann::json*> nodes;
    std::vector<nlohmann::json*> stack{&doc};
    while (!stack.empty()) {
      nlohmann::json* n = stack.back();
      stack.pop_back();
      nodes.push_back(n);
      if (n->is_structured())
        for (auto& child : *n) stack.push_back(&child);
    }
    nlohmann::json& n = *nodes[static_cast<size_t>(rng() % nodes.size())];
    switch (rng() % 5) {
      case 0:
      case 1: n = kValues[rng() % std::size(kValues)]; break;
      case 2:
        if (n.is_array() && !n.empty()) n.push_back(n[static_cast<size_t>(rng() % n.size())]);
        break;
      case 3:
        if (n.is_object() && !n.empty()) {
          auto it = n.begin();
          std::advance(it, static_cast<long>(rng() % n.size()));
          nlohmann::json moved = std::move(it.value());
          n.erase(it);
          if (rng() % 2) n[kKeys[rng() % std::size(kKeys)]] = std::move(moved);
        }
        break;
      default:
        if (n.is_object()) n[kKeys[rng() % std::size(kKeys)]] = kValues[rng() % std::size(kValues)];
        break;
    }
  }
  std::string out = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return rng() % 4 == 0 ? Mutate(out, corpus, rng) : out;
}

// ---- targets: each reads one input; returns normally for accepted or refused input

struct Target {
  std::vector<std::string> seeds;
  std::function<bool(const std::string&)> read;  // true: accepted, false: refused as documented
  bool json = false;  // inputs are JSON documents: mutate them by their structure too
};

std::vector<std::string> ContentFiles(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    std::string text = ReadFile(fs::path(YOINK_CONTENT_DIR) / n);
    if (!text.empty()) out.push_back(std::move(text));
  }
  return out;
}

Target PrefabTarget() {
  auto host = std::make_shared<SceneHost>([](Engine& e) {
    RegisterGameComponents(e.Components());
    RegisterHandComponents(e.Components());
  });
  static std::string profile = (fs::temp_directory_path() / ("yoink-fuzz-" + std::to_string(::getpid()))).string();
  BootSettings s;
  s.profileDir = profile;
  s.logToStderr = false;
  s.logFile = "/dev/null";
  s.withAudio = false;
  s.withRenderer = false;
  host->Boot(s);
  Target t;
  t.seeds = ContentFiles({"Level/lv1.json", "Level/lv12.json", "Level/lv57.json", "Level/lv80.json",
                          "BonusLevels/Maze/lv1.json", "BonusLevels/Dots/lv1.json", "BonusLevels/Flame/lv1.json"});
  t.seeds.push_back(R"({"name": "A", "components": [{"type": "LevelContent"}], "children": [{"prefab": "Prefabs/Hand/Hand",
    "overrides": {"": {"DragHand": {"speed": 1}}}}]})");
  t.json = true;
  t.read = [host](const std::string& text) {
    Engine& e = *host->GetEngine();
    try {
      GameObject* root = e.GetResources().InstantiateJson(Resources::ParseJson(text, "fuzz.json"), "fuzz.json", nullptr,
                                                          CheckLevelTree);
      e.Step(1.0f / 60.0f);
      e.GetScene().Destroy(root);
      e.Step(1.0f / 60.0f);
      e.GetResources().ClearCache();
      return true;
    } catch (const LoadError&) {
      e.GetResources().ClearCache();
      return false;
    }
  };
  return t;
}

Target RemoteTarget() {
  struct World {
    Time time;
    Log log{false};
    Clock clock;
    DeferredTasks tasks{time, log};
  };
  auto w = std::make_shared<World>();
  Target t;
  t.seeds = ContentFiles({"Config/remote_defaults.json"});
  t.seeds.push_back(R"({"BonusLevels": 0.0, "FlameLevel": false, "Monetizr": "1", "BalancedLevels": 1.0, "IsHalloween": "7"})");
  t.seeds.push_back(R"({"BonusLevels": 1e308, "FlameLevel": [1], "Monetizr": {"a": 1}, "BalancedLevels": "01"})");
  static const std::string file = (fs::temp_directory_path() / ("yoink-fuzz-remote-" + std::to_string(::getpid()) + ".json")).string();
  t.json = true;
  t.read = [w](const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    RemoteConfigService rc(w->tasks, w->log, w->clock, w->time, "");
    // The same bytes as a defaults file, as a fetched file and as scripted values.
    bool parsed = true;
    try {
      rc.SetDefaults(RemoteConfigService::DefaultsFromJson(Resources::ParseJson(text, "defaults.json"), "defaults.json", w->log));
    } catch (const LoadError&) {
      parsed = false;
    }
    rc.SetFetchSource(file);
    rc.Fetch(0);
    for (int i = 0; i < 3; ++i) {
      w->time.unscaledTime += 0.2;
      w->tasks.RunDue();
    }
    rc.Activate();
    w->time.unscaledTime += 0.2;
    w->tasks.RunDue();
    for (const char* key : {"BonusLevels", "FlameLevel", "Monetizr", "BalancedLevels", "IsHalloween", "Missing"}) {
      (void)rc.GetLong(key);
      (void)rc.GetString(key);
    }
    return parsed;
  };
  return t;
}

Target ProgressionTarget() {
  Target t;
  t.seeds = ContentFiles({"Config/progression.txt"});
  std::string list;
  for (int i = 1; i <= 40; ++i) list += std::to_string(i * 3) + "\r\n";
  t.seeds.push_back(list);
  t.read = [](const std::string& text) {
    try {
      (void)ProgressionList(text, "progression.txt");
      return true;
    } catch (const std::runtime_error&) {
      // The list reader reports a bad list as an error with its line; the game logs it.
      return false;
    }
  };
  return t;
}

Target ScriptTarget() {
  auto commands = std::make_shared<ScenarioCommands>();
  AddStandardCommands(*commands);
  AddGameCommands(*commands);
  Target t;
  for (const auto& entry : fs::directory_iterator(fs::path(YOINK_SOURCE_DIR) / "tests/scenarios"))
    if (entry.path().extension() == ".txt" && t.seeds.size() < 12) t.seeds.push_back(ReadFile(entry.path()));
  t.seeds.push_back("boot\nmove 1 2 3\nwait 2f\nexpect value GameController.currentLevelID >= 2\npref A 12\nremote B '[1]'\n");
  t.read = [commands](const std::string& text) {
    const ParsedScript script = ParseScript(text, "fuzz.txt");
    bool accepted = script.errors.empty() && !script.lines.empty();
    for (const ScriptLine& line : script.lines) {
      try {
        (void)commands->Prepare(line.words);
      } catch (const ScenarioError&) {
        accepted = false;
      }
    }
    return accepted;
  };
  return t;
}

int Main(int argc, char** argv) {
  std::string target;
  double seconds = 3;
  uint64_t seed = 1;
  uint64_t runs = 0;  // 0: until the time is up
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--target") target = value;
    else if (flag == "--seconds") seconds = std::atof(value.c_str());
    else if (flag == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (flag == "--runs") runs = std::strtoull(value.c_str(), nullptr, 10);
    else {
      std::cerr << "yoink_fuzz: unknown flag " << flag << "\n";
      return 2;
    }
  }
  Target t;
  if (target == "prefab") t = PrefabTarget();
  else if (target == "remote") t = RemoteTarget();
  else if (target == "progression") t = ProgressionTarget();
  else if (target == "script") t = ScriptTarget();
  else {
    std::cerr << "usage: yoink_fuzz --target prefab|remote|progression|script [--seconds S] [--seed N] [--runs N]\n";
    return 2;
  }
  if (t.seeds.empty()) t.seeds.push_back("{}");
  std::snprintf(gCrashFile, sizeof gCrashFile, "fuzz-%s-crash.bin", target.c_str());
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnCrash);

  gSeed = seed;
  std::mt19937_64 rng(seed);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  uint64_t done = 0, accepted = 0;
  for (; runs ? done < runs : std::chrono::steady_clock::now() < until; ++done) {
    gRun = done;
    const std::string& base = t.seeds[static_cast<size_t>(rng() % t.seeds.size())];
    // One in eight runs tries a seed as it is: the readers must take real content.
    const uint64_t how = rng() % 8;
    gInput = how == 0 ? base : t.json && how < 5 ? MutateJson(base, t.seeds, rng) : Mutate(base, t.seeds, rng);
    try {
      if (t.read(gInput)) ++accepted;
    } catch (const std::exception& e) {
      WriteCrash();
      std::cerr << "fuzz: " << target << ": uncaught " << e.what() << " at seed " << seed << " run " << done
                << "; input in " << gCrashFile << "\n";
      return 1;
    }
  }
  std::cout << "fuzz " << target << ": " << done << " inputs (" << accepted << " accepted, the rest refused with a message), seed "
            << seed << ", no fault\n";
  return 0;
}

}  // namespace
}  // namespace yoink

int main(int argc, char** argv) { return yoink::Main(argc, argv); }
