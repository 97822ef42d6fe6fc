#include "tools/level_gen/validator.h"

#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/bot/bot.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_tree_check.h"
#include "game/game_components.h"
#include "game/hand/hand_components.h"
#include "tools/level_gen/content_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <functional>
#include <unistd.h>

namespace yoink::levelgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kTotalLevels = 780;


// Loads a resource into a bare scene: a content error comes back as its message.
std::string LoadOnly(const std::string& path, const std::string& contentDir) {
  fs::path profile = fs::temp_directory_path() / fmt::format("yoink-validate-{}", static_cast<long>(::getpid()));
  fs::create_directories(profile);
  try {
    SceneHost host([](Engine& e) {
      RegisterGameComponents(e.Components());
      RegisterHandComponents(e.Components());
    });
    BootSettings s;
    s.profileDir = profile.string();
    s.contentDir = contentDir;
    s.logToStderr = false;
    s.withAudio = false;
    s.withRenderer = false;
    host.Boot(s);
    host.GetEngine()->GetResources().Instantiate(path, nullptr, CheckLevelTree);
    host.GetEngine()->Step(1.0f / 60.0f);
  } catch (const std::exception& e) {
    return e.what();
  }
  std::error_code ec;
  fs::remove_all(profile, ec);
  return "";
}

bool VariantOf(const std::string& a, const std::string& b) {
  auto num = [](const std::string& s) { return s.substr(s.rfind("lv") + 2); };
  bool ba = a.rfind("BalancedLevels/", 0) == 0, bb = b.rfind("BalancedLevels/", 0) == 0;
  return ba != bb && num(a) == num(b);
}

}  // namespace

std::vector<int> ParseProgression(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
  // The game's own reading of the list (which then plays it again from its 21st line).
  std::vector<int> list;
  try {
    list = GameController::ParseProgression(text, file);
  } catch (const std::exception& e) {
    errors.push_back(e.what());
    return {};
  }
  size_t lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  if (!text.empty() && text.size() >= 2 && text.substr(text.size() - 2) != "\r\n") ++lines;
  if (text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos)
    errors.push_back(file + ": lines end in LF alone; the list needs CR LF");
  if (list.size() > lines) list.resize(lines);
  return list;
}

Numbering ReadNumbering(const std::string& contentDirIn) {
  const std::string dir = ContentDirOr(contentDirIn);
  Numbering n;
  std::string mainFile = dir + "/Scenes/Main.json", text;
  std::string listPath = "Config/progression";
  if (!ReadWholeFile(mainFile, text)) {
    n.errors.push_back(mainFile + ": cannot be read");
  } else {
    try {
      json doc = json::parse(text);
      bool found = false;
      std::function<void(const json&)> walk = [&](const json& node) {
        for (const json& c : node.value("components", json::array()))
          if (c.value("type", "") == "GameController") {
            found = true;
            const json& b = c.value("balancedLevels", json::array());
            for (const json& v : b) {
              if (v.is_number_integer()) n.balancedLevels.push_back(v.get<int>());
              else n.errors.push_back(fmt::format("{}: GameController.balancedLevels: expected a resource number, found {}", mainFile, v.dump()));
            }
            if (c.contains("fileNbs") && c["fileNbs"].is_string()) listPath = c["fileNbs"];
          }
        for (const json& ch : node.value("children", json::array())) walk(ch);
      };
      walk(doc);
      if (!found) n.errors.push_back(mainFile + ": no GameController");
    } catch (const json::exception& e) {
      n.errors.push_back(mainFile + ": " + e.what());
    }
  }
  std::string listFile = dir + "/" + listPath + ".txt";
  if (!ReadWholeFile(listFile, text)) n.errors.push_back(listFile + ": cannot be read");
  else n.progression = ParseProgression(text, listFile, n.errors);
  if (n.progression.size() < static_cast<size_t>(kTotalLevels))
    n.errors.push_back(fmt::format("{}: {} lines, the game has {} levels", listFile, n.progression.size(), kTotalLevels));
  return n;
}

std::vector<Reachable> ReachablePaths(const Numbering& n) {
  std::map<std::string, Reachable> by;
  auto reach = [&](const std::string& path, int level, bool playable) {
    auto it = by.find(path);
    if (it == by.end()) by[path] = Reachable{path, level, playable};
    else it->second.firstLevel = std::min(it->second.firstLevel, level);
  };
  const std::set<int> balanced(n.balancedLevels.begin(), n.balancedLevels.end());
  auto resource = [&](int number, int level) {
    reach(fmt::format("Level/lv{}", number), level, true);
    if (balanced.count(number)) reach(fmt::format("BalancedLevels/lv{}", number), level, true);
  };
  for (int id = 1; id <= kTotalLevels; ++id) {
    resource(id <= 400 ? id : id + 19, id);  // balancing versions before 2
    if (static_cast<size_t>(id) <= n.progression.size()) resource(n.progression[static_cast<size_t>(id - 1)], id);
  }
  // The bonus levels played between the regular ones, and the flame level.
  reach("BonusLevels/Flame/lv1", 14, false);
  for (int m = 1; m <= 3; ++m) reach(fmt::format("BonusLevels/Maze/lv{}", m), 8, false);
  for (int d = 1; d <= 6; ++d) reach(fmt::format("BonusLevels/WrapDots/lv{}", d), 8, false);
  std::vector<Reachable> out;
  for (auto& [path, r] : by) out.push_back(r);
  return out;
}

ValidateReport Validate(const ValidateOptions& o, std::ostream* log) {
  const std::clock_t c0 = std::clock();
  ValidateReport rep;
  const std::string dir = ContentDirOr(o.contentDir);
  Numbering numbering = ReadNumbering(dir);
  rep.errors = numbering.errors;
  std::vector<LevelSignature> sigs;
  for (const Reachable& r : ReachablePaths(numbering)) {
    ++rep.resources;
    const std::string file = dir + "/" + r.path + ".json";
    if (!fs::exists(file)) {
      rep.errors.push_back(fmt::format("{}: missing (reached from level {})", r.path, r.firstLevel));
      continue;
    }
    // The level's layout and route, for the near-duplicate check.
    auto addSignature = [&] {
      std::string text;
      try {
        if (ReadWholeFile(file, text)) sigs.push_back(Signature(json::parse(text), r.path, dir));
      } catch (const std::exception& e) {
        rep.errors.push_back(fmt::format("{}: {}", r.path, e.what()));
      }
    };
    const bool sampledOut = o.playEvery > 1 && rep.resources % o.playEvery != 0;
    if (!r.playable || sampledOut) {
      std::string err = LoadOnly(r.path, o.contentDir);
      if (!err.empty()) rep.errors.push_back(fmt::format("{}: {}", r.path, err));
      if (log) *log << r.path << (err.empty() ? " loads" : " load error") << "\n";
      if (r.playable && o.similarity) addSignature();
      continue;
    }
    ++rep.played;
    BotOptions bo;
    bo.contentDir = o.contentDir;
    bo.timeLimit = 15.0f;
    BotLevel level{r.path, r.path, "", "", {}, false};
    BotResult won = PlayLevel(level, bo);
    rep.botCpuSeconds += won.cpuSeconds;
    if (!won.won) rep.errors.push_back(fmt::format("{}: the hint path does not win: {}", r.path, BotLine(won)));
    std::string line = BotLine(won);
    const bool timing = std::find(o.straightIsTheAnswer.begin(), o.straightIsTheAnswer.end(), r.path) != o.straightIsTheAnswer.end();
    if (r.firstLevel > o.straightAllowedUpTo && !timing) {
      level.straight = true;
      level.skipTapCheck = true;
      BotResult straight = PlayLevel(level, bo);
      rep.botCpuSeconds += straight.cpuSeconds;
      if (straight.won)
        rep.errors.push_back(fmt::format("{}: won by dragging straight at the target (level {})", r.path, r.firstLevel));
      line += straight.won ? ", straight drag wins" : ", straight drag does not win";
    }
    if (log) *log << line << "\n" << std::flush;
    if (o.similarity) addSignature();
  }
  if (o.similarity) {
    rep.similarity = CompareAll(sigs, &VariantOf);
    for (const SimilarPair& p : rep.similarity.duplicates)
      rep.errors.push_back(fmt::format("{} and {}: near-duplicates (similarity {:.2f})", p.a, p.b, p.similarity));
  }
  rep.totalCpuSeconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  return rep;
}

}  // namespace yoink::levelgen
