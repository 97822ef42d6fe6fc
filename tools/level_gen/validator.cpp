/*
 * Checks the levels the game can reach, by reading their files and by playing them with the bot,
 * and gathers the faults under rule names. Validate reads the numbering, turns it into resource
 * paths, then takes each file through parsing, layout, hint shape, a played hint and the shortcuts
 * that must not win. Checks on the whole set (similarity, timing-only share, recipe and gadget
 * variety, the score curve) come after that loop because they need what it gathered. Content
 * faults go into the report instead of ending the run, so one bad level does not hide the next.
 */
#include "tools/level_gen/validator.h"

#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/bot/bot.h"
#include "game/flow/level_numbering.h"
#include "game/flow/level_tree_check.h"
#include "game/game_components.h"
#include "game/hand/hand_components.h"
#include "tools/level_gen/content_files.h"
#include "tools/level_gen/layout_checks.h"
#include "tools/level_gen/level_pictures.h"
#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/recipes.h"
#include "tools/level_gen/series.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <functional>
#include <unistd.h>

namespace yoink::levelgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kTotalLevels = kLevelCount;


// Loads a resource into a bare scene: a content error comes back as its message.
std::string LoadOnly(const std::string& path, const std::string& contentDir) {
  // The process id in the folder name keeps two validators running at once from sharing a profile.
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
    // The scene is stepped once after it is built, so an exception thrown by its first frame is
    // returned just like one thrown while loading.
    host.GetEngine()->GetResources().Instantiate(path, nullptr, CheckLevelTree);
    host.GetEngine()->Step(1.0f / 60.0f);
  } catch (const std::exception& e) {
    return e.what();
  }
  std::error_code ec;
  fs::remove_all(profile, ec);
  return "";
}

// True for "Level/lv12" with "BalancedLevels/lv12" in either order. Two paths from the same folder
// never match, because exactly one of them must be the balanced one. CompareAll gets this as its
// test for pairs to leave out.
bool VariantOf(const std::string& a, const std::string& b) {
  auto num = [](const std::string& s) { return s.substr(s.rfind("lv") + 2); };
  bool ba = a.rfind("BalancedLevels/", 0) == 0, bb = b.rfind("BalancedLevels/", 0) == 0;
  return ba != bb && num(a) == num(b);
}

}  // namespace

// Problems are appended to `errors`, not thrown. A list that cannot be parsed comes back empty,
// while one with the wrong line ends is reported but still returned, so that the levels it names
// can be checked.
std::vector<int> ParseProgression(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
  // The game's own reading of the list, as written (the game then plays it again from its 21st line).
  std::vector<int> list;
  try {
    list = ProgressionLines(text, file);
  } catch (const std::exception& e) {
    errors.push_back(e.what());
    return {};
  }
  // A text without a line break has no line ends to judge and passes.
  if (text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos)
    errors.push_back(file + ": lines end in LF alone; the list needs CR LF");
  return list;
}

// Reads what it can and notes the rest in `errors`: a broken Main.json still leaves the default
// list path to try, and the caller gets whatever was collected before the failure.
Numbering ReadNumbering(const std::string& contentDirIn) {
  const std::string dir = ContentDirOr(contentDirIn);
  Numbering n;
  std::string mainFile = dir + "/Scenes/Main.json", text;
  // Stands unless a GameController names another list in `fileNbs`.
  std::string listPath = "Config/progression";
  if (!ReadWholeFile(mainFile, text)) {
    n.errors.push_back(mainFile + ": cannot be read");
  } else {
    try {
      json doc = json::parse(text);
      bool found = false;
      // A std::function because the walk calls itself for the children: the controller and the
      // config may sit at any depth of the scene.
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
        for (const json& c : node.value("components", json::array()))
          if (c.value("type", "") == "GameConfig" && c.contains("balancingVersion")) {
            if (c["balancingVersion"].is_number_integer()) n.balancingVersion = c["balancingVersion"].get<int>();
            else n.errors.push_back(fmt::format("{}: GameConfig.balancingVersion: expected a whole number, found {}", mainFile, c["balancingVersion"].dump()));
          }
        for (const json& ch : node.value("children", json::array())) walk(ch);
      };
      walk(doc);
      if (!found) n.errors.push_back(mainFile + ": no GameController");
    } catch (const json::exception& e) {
      // Catches wrong types met during the walk as well as syntax errors, since both derive from
      // json::exception.
      n.errors.push_back(mainFile + ": " + e.what());
    }
  }
  std::string listFile = dir + "/" + listPath + ".txt";
  if (!ReadWholeFile(listFile, text)) n.errors.push_back(listFile + ": cannot be read");
  else n.progression = ParseProgression(text, listFile, n.errors);
  // An unreadable or rejected list has 0 lines, so it is reported here a second time, as too
  // short.
  if (n.progression.size() < static_cast<size_t>(kTotalLevels))
    n.errors.push_back(fmt::format("{}: {} lines, the game has {} levels", listFile, n.progression.size(), kTotalLevels));
  return n;
}

// Lists each path once, however many levels lead to it, with the lowest of those level numbers.
// The result is in the text order of the paths, not in play order: "Level/lv10" comes before
// "Level/lv2". Code that needs play order must go through PlayedResource, as the variety check
// does.
std::vector<Reachable> ReachablePaths(const Numbering& n) {
  std::map<std::string, Reachable> by;
  auto reach = [&](const std::string& path, int level, bool playable) {
    auto it = by.find(path);
    // Whether a path is playable is settled by its first entry; later ones can only lower its
    // level number.
    if (it == by.end()) by[path] = Reachable{path, level, playable};
    else it->second.firstLevel = std::min(it->second.firstLevel, level);
  };
  const std::set<int> balanced(n.balancedLevels.begin(), n.balancedLevels.end());
  auto resource = [&](int number, int level) {
    reach(fmt::format("Level/lv{}", number), level, true);
    // The balanced variant is listed beside the plain level, not in its place, so both files are
    // checked.
    if (balanced.count(number)) reach(fmt::format("BalancedLevels/lv{}", number), level, true);
  };
  // Both numberings are followed for each level. A resource that one of them plays as level 40 and
  // the other as level 25 is listed once, with 25 as its first level.
  for (int id = 1; id <= kTotalLevels; ++id) {
    resource(LegacyResourceNumber(id), id);  // balancing versions before 2
    // Levels count from 1 and the list from 0, so level 1 reads entry 0.
    if (ListHasLevel(n.progression, id)) resource(n.progression[static_cast<size_t>(id - 1)], id);
  }
  // The bonus levels played between the regular ones, and the flame level.
  reach(std::string(kFlameLevelPath), kFlameLevelResource, false);
  for (int m = 1; m <= kMazeBonusLevels; ++m) reach(BonusLevelPath(BonusKind::Maze, m), kFirstBonusSlot, false);
  for (int d = 1; d <= kWrapDotsBonusLevels; ++d) reach(BonusLevelPath(BonusKind::WrapDots, d), kFirstBonusSlot, false);
  std::vector<Reachable> out;
  for (auto& [path, r] : by) out.push_back(r);
  return out;
}

int PlayedResource(const Numbering& n, int id) {
  return PlayedResourceNumber(n.balancingVersion, n.progression, id);
}

namespace {

// Both tallies change together here, so the counts per rule add up to the number of errors. Adding
// to `errors` directly would break that.
void Fault(ValidateReport& rep, const std::string& rule, const std::string& text) {
  rep.errors.push_back(text);
  rep.faultsByRule[rule]++;
}

}  // namespace

// The points come in file order, which is the order they are dragged in. The hold is read from
// each point's name, so renaming a hint point can change its timing. A level without a Hint object
// gives an empty route.
std::vector<BotStep> HintSteps(const json& level) {
  std::vector<BotStep> out;
  for (const json& c : level.value("children", json::array())) {
    if (c.value("name", "") != "Hint") continue;
    for (const json& p : c.value("children", json::array())) {
      const json& at = p.value("position", json());
      // A point without at least two coordinates is passed over, and the drag then goes straight
      // from its neighbour before to the one after.
      if (!at.is_array() || at.size() < 2) continue;
      out.push_back({{at[0].get<float>(), at[1].get<float>()}, HoldSecondsInName(p.value("name", ""))});
    }
  }
  return out;
}

namespace {

// The gadget kinds a level shows: the gadget prefabs it places and the saw on its rail.
std::set<std::string> GadgetKinds(const json& level) {
  // A set, so a level that places the same gadget three times still counts once for that kind.
  // Only direct children of the level are looked at.
  std::set<std::string> out;
  for (const json& c : level.value("children", json::array())) {
    std::string p = c.value("prefab", "");
    if (p.rfind("Prefabs/Gadgets/", 0) == 0 || p == "Prefabs/Objects/Trap_Saw") {
      // The part after the last slash: "Prefabs/Objects/Trap_Saw" gives "Trap_Saw", the spelling
      // AllGadgetKinds uses for it.
      std::string kind = p.substr(p.rfind('/') + 1);
      // The anchor itself is dropped in by the reward; the level shows its spot.
      if (kind != "AnchorPoint" && kind != "GameArea") out.insert(kind);
    }
  }
  return out;
}

}  // namespace

// Plays answers that ought to lose, so here a win is the fault. The level is played from `doc`, so
// a level that exists only in memory can be checked too. Validate passes level 0 where a straight
// drag is the intended answer; with limits of 0 or more, neither group of trials then runs.
PlayCheck CheckByPlay(const json& doc, const LevelShapes& shapes, const std::string& path, int level, const ValidateOptions& o) {
  PlayCheck out;
  BotOptions bo;
  bo.contentDir = o.contentDir;
  bo.timeLimit = 15.0f;
  BotLevel base{path, "", "", doc.dump(), {}, false};
  base.skipTapCheck = true;
  // The options are copied for each game, so that a trial at one speed leaves the next at its own.
  // Processor time is added up for lost games too.
  auto play = [&](const BotLevel& l, float speed) {
    BotOptions b = bo;
    b.dragSpeed = speed;
    BotResult res = PlayLevel(l, b);
    out.cpuSeconds += res.cpuSeconds;
    return res.won;
  };
  // Half a unit above the hand, the same point the solver's planner starts its routes from.
  const glm::vec2 start = shapes.hand + glm::vec2(0, 0.5f);
  if (level > o.straightAllowedUpTo) {
    // A straight drag at once, slow, as the hint goes and quick.
    BotLevel straight = base;
    straight.straight = true;
    std::string speeds;
    // Every speed is played even after a win, so that one fault can name them all, as in "4, 6".
    for (float v : o.straightSpeeds)
      if (play(straight, v)) speeds += fmt::format("{}{:g}", speeds.empty() ? "" : ", ", v);
    if (!speeds.empty())
      out.faults.push_back({"straight", fmt::format("{}: won by dragging straight at the target at once (level {}, at {} units/s)",
                                                    path, level, speeds)});
    // A straight drag after a wait: the answer of a timing level, and only of one.
    for (float w : o.straightWaits) {
      BotLevel waited = base;
      waited.route = {{start, w}, {shapes.target, 0}};
      if (!play(waited, bo.dragSpeed)) continue;
      // With a timed trap present the win is not a fault of this level. It is only marked, and
      // Validate limits how many such levels there may be in all.
      if (shapes.timed.empty())
        out.faults.push_back({"straight-wait", fmt::format("{}: won by a straight drag after {:g} s, with nothing timed in it (level {})",
                                                           path, w, level)});
      else
        out.timingOnly = true;
      // One winning wait settles the question; the longer list would only cost more games.
      break;
    }
  }
  // Past the early chapters one post wound is never the whole answer.
  if (level > o.singlePostAfter) {
    std::string winner;
    // Each post costs up to eight games, and the search ends at the first win, so the fault names
    // only the first post found.
    for (const WindableSolid& post : WindableSolids(shapes)) {
      for (int k = 0; k < 8 && winner.empty(); ++k) {
        float a = static_cast<float>(k) * 3.14159265f / 4;
        // Eight points 45 degrees apart on a ring round the post: for a radius of 0.5 the ring
        // lies 1.3 from its centre. Each is tried as the single bend between start and target.
        glm::vec2 at = post.centre + glm::vec2(std::cos(a), std::sin(a)) * (post.radius + 0.8f);
        BotLevel one = base;
        one.route = {{start, 0}, {at, 0}, {shapes.target, 0}};
        if (play(one, bo.dragSpeed)) winner = post.name;
      }
      if (!winner.empty()) break;
    }
    if (!winner.empty())
      out.faults.push_back({"single-post", fmt::format("{}: won by a route wound round {} alone (level {})", path, winner, level)});
  }
  return out;
}

BotResult PlayHintAtOnce(const json& doc, const LevelShapes& shapes, const std::string& path, const ValidateOptions& o) {
  return PlayRouteAtOnce(doc, shapes, HintSteps(doc), path, o);
}

// Keeps the contract of SolveOptions::alsoWins: an empty string means no fault, anything else says
// why the route is refused.
std::string AtOnceFault(const json& doc, const std::vector<BotStep>& route, const std::string& path, const std::string& contentDir) {
  ValidateOptions o;
  o.contentDir = ContentDirOr(contentDir);
  BotResult r = PlayRouteAtOnce(doc, ReadShapes(doc, path, o.contentDir), route, path, o);
  return r.won ? "" : "loses dragged the moment the level opens: " + BotLine(r);
}

// Rebuilds the route as one point per frame, so that the bot moves the finger as follow-hint
// would. Timing is counted in whole frames throughout, because a trap that moves can turn a win
// into a loss when the hand comes a little early or late.
BotResult PlayRouteAtOnce(const json& doc, const LevelShapes& shapes, const std::vector<BotStep>& route, const std::string& path,
                          const ValidateOptions& o) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr float kSpeed = 6.0f;  // follow-hint's speed, world units a second
  // Frames as a scenario counts them (rounded up), and a hold the bot counts as that many.
  auto framesFor = [](float seconds) { return seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds / kFrame - 1e-6f)); };
  // Half a frame short of the full time, so that rounding in summed frame times cannot add a
  // frame: 30 frames become 29.5 / 60, about 0.492 s.
  auto holdOf = [](int frames) { return frames > 0 ? (static_cast<float>(frames) - 0.5f) * kFrame : 0.0f; };
  BotOptions bo;
  bo.contentDir = o.contentDir;
  bo.timeLimit = 15.0f;
  BotLevel atOnce{path, "", "", doc.dump(), {}, false};
  atOnce.skipTapCheck = true;
  // The bot presses on the hand 12 frames (0.2 s) after the level is built; the
  // finger stays on it until the player's drag would begin.
  constexpr int kBotPressFrames = 12;
  // The bot's own press frames are taken off the wait, so that the two together come to
  // kPlayerStartFrames.
  atOnce.route = {{shapes.hand, holdOf(kPlayerStartFrames - kBotPressFrames)}};
  // follow-hint moves the finger evenly over the whole frames each leg needs; a
  // point a frame makes the bot do the same.
  glm::vec2 at = shapes.hand;
  for (const BotStep& s : route) {
    // A leg of 3 units takes 0.5 s and becomes 30 points 0.1 apart. The minimum of one keeps the
    // division below valid for a leg of no length and gives its hold a point to sit on.
    const int n = std::max(1, framesFor(glm::length(s.at - at) / kSpeed));
    for (int i = 1; i <= n; ++i) atOnce.route.push_back({at + (s.at - at) * (static_cast<float>(i) / static_cast<float>(n)), 0});
    // The hold belongs to the end of the leg, so it goes on the last of its points.
    atOnce.route.back().wait = holdOf(framesFor(s.wait));
    at = s.at;
  }
  return PlayLevel(atOnce, bo);
}

// Every gadget prefab the game has, by the names GadgetKinds gives.
std::vector<std::string> AllGadgetKinds(const std::string& dir) {
  // The saw's prefab lies outside the Gadgets folder, so the scan below would not find it.
  std::vector<std::string> out{"Trap_Saw"};
  std::error_code ec;
  // With the error code given, a missing folder yields no entries instead of an exception, and the
  // saw is then the only kind.
  for (const auto& e : fs::directory_iterator(fs::path(dir) / "Prefabs" / "Gadgets", ec)) {
    if (e.path().extension() != ".json") continue;
    std::string kind = e.path().stem().string();
    // These exclusions must match those in GadgetKinds: a kind listed here but never reported
    // there would be counted as shown in 0 levels.
    if (kind == "AnchorPoint" || kind == "GameArea") continue;
    if (e.path().stem().string().find('.') != std::string::npos) continue;  // animations
    out.push_back(kind);
  }
  // Directory order is unspecified; sorting keeps the faults in the same order from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs the per-level checks in path order and the checks on the whole set afterwards. `given` is
// copied because a run that is not strict rewrites some of its options first.
ValidateReport Validate(const ValidateOptions& given, std::ostream* log) {
  const std::clock_t c0 = std::clock();
  ValidateOptions o = given;
  // Without `strict` a level is tried with one straight drag at the bot's usual speed. No level
  // number exceeds kTotalLevels, so using it as the limit turns the single-post trials off.
  if (!o.strict) {
    o.straightSpeeds = {BotOptions{}.dragSpeed};
    o.straightWaits.clear();
    o.singlePostAfter = kTotalLevels;
    o.variety = false;
  }
  ValidateReport rep;
  const std::string dir = ContentDirOr(o.contentDir);
  Numbering numbering = ReadNumbering(dir);
  for (const std::string& e : numbering.errors) Fault(rep, "numbering", e);
  // The recipes the generated levels were made from, and their measured scores.
  std::map<int, std::string> recipeOf;
  std::map<int, float> scoreOf;
  {
    std::string csv = o.measuredCsv.empty() ? dir + "/../tools/level_gen/measured.csv" : o.measuredCsv;
    std::vector<std::string> csvErrors;
    if (fs::exists(csv))
      for (const Measured& m : ReadCsv(csv, csvErrors))
        if (m.variant.empty()) {
          // Both maps are filled from the same rows, so a resource with a score has a recipe entry
          // as well, which may be empty. Rows of variants are left out, as they would overwrite
          // the level's own values.
          recipeOf[m.resource] = m.recipe;
          scoreOf[m.resource] = m.score;
        }
  }
  std::vector<LevelSignature> sigs;
  std::map<std::string, std::set<std::string>> gadgetsOf;  // path -> gadget kinds
  std::map<std::string, std::string> recipeByPath;         // path -> the recipe the file names
  std::map<std::string, int> firstLevelOf;                 // path -> the lowest level number it is played as
  std::set<std::string> recipeLevels;                      // paths of the levels laid out from a recipe
  int timedLevels = 0;
  (void)timedLevels;
  for (const Reachable& r : ReachablePaths(numbering)) {
    // A bound of 0 leaves that end of the range open. The level number tested is the lowest the
    // resource is played as.
    const bool inRange = (o.firstLevel == 0 || r.firstLevel >= o.firstLevel) && (o.lastLevel == 0 || r.firstLevel <= o.lastLevel);
    // With similarity on, levels outside the range are still read, since one inside may be a
    // near-duplicate of one outside. They leave the loop once their signature is taken.
    if (!inRange && !o.similarity) continue;
    ++rep.resources;
    firstLevelOf[r.path] = r.firstLevel;
    const std::string file = dir + "/" + r.path + ".json";
    if (!fs::exists(file)) {
      Fault(rep, "missing", fmt::format("{}: missing (reached from level {})", r.path, r.firstLevel));
      continue;
    }
    json doc;
    {
      std::string text;
      try {
        // Thrown so that an unreadable file takes the same way out as one that does not parse: one
        // "load" fault, then the next level.
        if (!ReadWholeFile(file, text)) throw std::runtime_error("cannot be read");
        doc = Resources::ParseJson(text, file);  // bounded: refuses files nested too deep
      } catch (const std::exception& e) {
        Fault(rep, "load", fmt::format("{}: {}", r.path, e.what()));
        continue;
      }
    }
    if (r.playable) {
      gadgetsOf[r.path] = GadgetKinds(doc);
      if (std::string named = RecipeOf(doc); !named.empty()) recipeByPath[r.path] = named;
      if (o.similarity) {
        try {
          LevelSignature sig = Signature(doc, r.path, dir);
          if (r.path.rfind("Level/", 0) == 0) {
            // The measured table is keyed by resource number, so "Level/lv37" looks up 37.
            // Balanced variants share those numbers but are not in the table's rows, hence the
            // test on the folder.
            int res = std::stoi(r.path.substr(r.path.rfind("lv") + 2));
            // A recipe named in the level file wins; the table only fills the gap. The recipe
            // matters to the comparison, as two levels of one recipe count as near-duplicates at a
            // lower loose similarity.
            if (sig.recipe.empty() && recipeOf.count(res)) sig.recipe = recipeOf[res];
          }
          sigs.push_back(std::move(sig));
        } catch (const std::exception& e) {
          Fault(rep, "load", fmt::format("{}: {}", r.path, e.what()));
        }
      }
    }
    if (!inRange) continue;
    bool recipeLevel = !RecipeOf(doc).empty();
    if (!recipeLevel && r.path.rfind("Level/", 0) == 0) {
      int res = std::stoi(r.path.substr(r.path.rfind("lv") + 2));
      recipeLevel = recipeOf.count(res) && !recipeOf[res].empty();
    }
    if (recipeLevel) recipeLevels.insert(r.path);
    // Strict rules can be held back twice: from levels before `strictFrom`, and from levels
    // without a recipe. The options as a whole stay strict, so this is decided anew for each
    // level.
    const bool strictHere = o.strict && r.firstLevel >= o.strictFrom && (!o.strictRecipeLevelsOnly || recipeLevel);
    // The layout and the hint path's shape: every level, played or sampled out.
    // The start picture's layout.
    if (strictHere && r.playable) try {
      for (const LayoutFault& f : LayoutFaults(ReadPictures(doc, r.path, dir)))
        Fault(rep, "layout-" + f.rule, fmt::format("{}: {}", r.path, f.detail));
    } catch (const std::exception& e) {
      Fault(rep, "load", fmt::format("{}: {}", r.path, e.what()));
    }
    LevelShapes shapes;
    if (r.playable) try {
      shapes = ReadShapes(doc, r.path, dir);
    } catch (const std::exception& e) {
      Fault(rep, "load", fmt::format("{}: {}", r.path, e.what()));
      continue;
    }
    const std::vector<BotStep> hint = HintSteps(doc);
    Thought thought = MeasureThought(shapes, hint);
    if (strictHere)
      for (const std::string& post : thought.loops)
        Fault(rep, "hint-loop", fmt::format("{}: the hint path circles {} completely", r.path, post));
    if (r.path.rfind("Level/", 0) == 0) rep.thought[r.firstLevel] = thought;

    // With `playEvery` at 3, the 3rd, 6th and 9th resources are played and the rest only loaded.
    // The count includes levels outside the range that were read for similarity, so switching that
    // on can change which ones are sampled.
    const bool sampledOut = o.playEvery > 1 && rep.resources % o.playEvery != 0;
    if (!r.playable || sampledOut) {
      std::string err = LoadOnly(r.path, o.contentDir);
      if (!err.empty()) Fault(rep, "load", fmt::format("{}: {}", r.path, err));
      if (log) *log << r.path << (err.empty() ? " loads" : " load error") << "\n";
      continue;
    }
    ++rep.played;
    BotOptions bo;
    bo.contentDir = o.contentDir;
    bo.timeLimit = 15.0f;
    BotLevel level{r.path, r.path, "", "", {}, false};
    BotResult won = PlayLevel(level, bo);
    rep.botCpuSeconds += won.cpuSeconds;
    if (!won.won) Fault(rep, "hint", fmt::format("{}: the hint path does not win: {}", r.path, BotLine(won)));
    std::string line = BotLine(won);
    // The same hint dragged the moment the level opens, as a player script's follow-hint does.
    if (o.hintAtOnceUpTo == 0 || r.firstLevel <= o.hintAtOnceUpTo) {
      BotResult atOnce = PlayHintAtOnce(doc, shapes, r.path, o);
      rep.botCpuSeconds += atOnce.cpuSeconds;
      // Reported only when the ordinary hint wins; otherwise the "hint" fault above already covers
      // the level.
      if (won.won && !atOnce.won)
        Fault(rep, "hint-at-once", fmt::format("{}: the hint path wins only after the bot's wait; dragged the moment the level opens it does not: {}",
                                               r.path, BotLine(atOnce)));
      if (!atOnce.won) line += ", loses when dragged the moment it opens";
    }
    const bool exempt = std::find(o.straightIsTheAnswer.begin(), o.straightIsTheAnswer.end(), r.path) != o.straightIsTheAnswer.end();
    // A copy for this level alone: easing `o` itself would ease the strict levels that follow.
    ValidateOptions here = o;
    if (!strictHere) {
      here.straightSpeeds = {BotOptions{}.dragSpeed};
      here.straightWaits.clear();
      here.singlePostAfter = kTotalLevels;
    }
    PlayCheck pc = CheckByPlay(doc, shapes, r.path, exempt ? 0 : r.firstLevel, here);
    rep.botCpuSeconds += pc.cpuSeconds;
    for (const auto& [rule, text] : pc.faults) Fault(rep, rule, text);
    if (pc.timingOnly) {
      // Only plain levels go on the list, so a level and its balanced variant do not use up two
      // places of the allowed share.
      if (r.path.rfind("Level/", 0) == 0) rep.timingOnly.push_back(r.path);
      line += ", a straight drag after a wait wins";
    }
    if (log) *log << line << "\n" << std::flush;
  }
  // The fraction is dropped: a share that works out at 12.6 levels allows 12.
  const int share = static_cast<int>(o.timingOnlyShare * kTotalLevels);
  if (static_cast<int>(rep.timingOnly.size()) > share)
    Fault(rep, "timing-only", fmt::format("{} levels are won by a straight drag after a wait; at most {} may be", rep.timingOnly.size(), share));
  if (o.similarity) {
    rep.similarity = CompareAll(sigs, &VariantOf);
    // Pairs alike by position are faults in any run. Pairs alike only as ideas count in a strict
    // run alone, and only when both levels fall under the strict rules.
    for (const SimilarPair& p : rep.similarity.duplicates)
      if ((o.strict && firstLevelOf[p.a] >= o.strictFrom && firstLevelOf[p.b] >= o.strictFrom &&
           (!o.strictRecipeLevelsOnly || (recipeLevels.count(p.a) && recipeLevels.count(p.b)))) ||
          p.why == "position")
        Fault(rep, "near-duplicate", fmt::format("{} and {}: near-duplicates ({}, {:.2f})", p.a, p.b, p.why, p.similarity));
  }
  // Variety of the generated levels, in the order they are played.
  std::string previous;
  int generated = 0;
  // Goes by level number, not by path, because neighbours are levels played one after the other. A
  // resource played as two levels counts twice here.
  for (int id = o.firstGeneratedLevel; id <= kTotalLevels; ++id) {
    int res = PlayedResource(numbering, id);
    std::string path = fmt::format("Level/lv{}", res);
    ++generated;
    for (const std::string& g : gadgetsOf[path]) rep.gadgetLevels[g]++;
    std::string recipe = recipeByPath.count(path) ? recipeByPath[path] : recipeOf.count(res) ? recipeOf[res] : "";
    if (recipe.empty()) {
      // A level without a recipe breaks the run: the same recipe on both sides of it is no repeat.
      previous.clear();
      continue;
    }
    rep.recipeLevels[recipe]++;
    // Three levels in a row from one recipe make two repeats, one for each neighbouring pair.
    if (recipe == previous) {
      ++rep.neighbourRepeats;
      if (o.variety) Fault(rep, "neighbour-recipe", fmt::format("levels {} and {}: both made from recipe {}", id - 1, id, recipe));
    }
    previous = recipe;
  }
  if (o.variety) {
    // Goes through the kinds the game has, not those counted above, so a kind shown nowhere is
    // found too. Looking it up also enters it with 0, and FormatFigures then prints it.
    for (const std::string& g : AllGadgetKinds(dir))
      if (rep.gadgetLevels[g] < o.minGadgetLevels)
        Fault(rep, "gadget-variety", fmt::format("{}: shown in {} of levels {}-{}; at least {} wanted", g, rep.gadgetLevels[g],
                                                 o.firstGeneratedLevel, kTotalLevels, o.minGadgetLevels));
    // Rounded down: a share of 0.2 of 47 levels is 9.4, so 9 are allowed and the tenth is a fault.
    const int most = static_cast<int>(o.maxRecipeShare * static_cast<float>(generated));
    int unknown = generated;
    for (const auto& [recipe, count] : rep.recipeLevels) {
      // What remains after all recipes are taken off is the number of levels without one: 47
      // levels with 45 accounted for leave 2.
      unknown -= count;
      if (count > most)
        Fault(rep, "recipe-share", fmt::format("recipe {} makes {} of levels {}-{}; at most {} may be", recipe, count,
                                               o.firstGeneratedLevel, kTotalLevels, most));
    }
    if (unknown > 0)
      Fault(rep, "recipe-unknown", fmt::format("{} of levels {}-{} have no recipe in the measured table", unknown,
                                               o.firstGeneratedLevel, kTotalLevels));
    // The curve in play order, of the recipe levels (band levels are scored on an older scale).
    auto curveScore = [&](int id) -> std::optional<float> {
      const int res = PlayedResource(numbering, id);
      // No value, rather than 0, marks a level without a usable score: a 0 would look like a steep
      // drop in the curve.
      if (!scoreOf.count(res) || recipeOf[res].empty()) return std::nullopt;
      return scoreOf[res];
    };
    for (const CurveDrop& d : UnplannedDrops(curveScore))
      Fault(rep, "curve-drop", fmt::format("level {} falls from {:.2f} to {:.2f}, more than a third of the running mean {:.2f}, "
                                           "and is no planned breather", d.level, d.from, d.to, d.runningMean));
  }
  // std::clock counts the process's processor time, so time spent waiting is not in this figure.
  rep.totalCpuSeconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  return rep;
}

std::string FormatFigures(const ValidateReport& r) {
  std::string out = "faults by rule:";
  for (const auto& [rule, n] : r.faultsByRule) out += fmt::format(" {}:{}", rule, n);
  out += fmt::format("\ntiming-only levels: {}\nrecipes: {} used, neighbour repeats {}, most used:", r.timingOnly.size(),
                     r.recipeLevels.size(), r.neighbourRepeats);
  std::vector<std::pair<int, std::string>> byCount;
  for (const auto& [recipe, n] : r.recipeLevels) byCount.push_back({n, recipe});
  // The count comes first in each pair and the sort runs over reverse iterators, so the most used
  // recipe ends up in front; equal counts come in reverse order of name.
  std::sort(byCount.rbegin(), byCount.rend());
  for (size_t i = 0; i < byCount.size() && i < 5; ++i) out += fmt::format(" {} {};", byCount[i].second, byCount[i].first);
  out += "\ngadget kinds in generated levels:";
  for (const auto& [g, n] : r.gadgetLevels) out += fmt::format(" {}:{}", g, n);
  out += "\n";
  return out;
}

}  // namespace yoink::levelgen
