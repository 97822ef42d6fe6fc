#include "tools/level_gen/mend.h"

#include "engine/resources/resources.h"
#include "game/bot/bot.h"
#include "tools/level_gen/content_files.h"
#include "tools/level_gen/generator.h"
#include "tools/level_gen/layout_checks.h"
#include "tools/level_gen/level_json.h"
#include "tools/level_gen/level_pictures.h"
#include "tools/level_gen/level_shapes.h"
#include "tools/level_gen/similarity.h"
#include "tools/level_gen/solver.h"
#include "tools/level_gen/thought.h"
#include "tools/level_gen/validator.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <set>

namespace yoink::levelgen {

using nlohmann::json;

const char* MendKindName(MendKind k) {
  switch (k) {
    case MendKind::Sound: return "sound";
    case MendKind::Hold: return "hold";
    case MendKind::Route: return "route";
    case MendKind::Nudge: return "nudge";
    case MendKind::Unmended: return "unmended";
  }
  return "?";
}

namespace {

// Holds tried at each point of an old hint path and in the widest solver
// search: fine enough to find a gap in a saw's or a laser's cycle.
std::vector<float> FineHolds() {
  std::vector<float> out;
  for (int i = 1; i <= 20; ++i) out.push_back(0.2f * static_cast<float>(i));
  return out;
}

// The solver searches tried one after another, narrow and quick first.
std::vector<SolveOptions> SolveStages(const std::string& dir) {
  SolveOptions quick, wide, timed;
  quick.contentDir = wide.contentDir = timed.contentDir = dir;
  wide.maxTrials = 600;
  wide.candidates = 150;
  timed.maxTrials = 2500;
  timed.candidates = 40;
  timed.holds = FineHolds();
  timed.holdAtEveryPoint = true;
  return {quick, wide, timed};
}

std::vector<HintPoint> HintOf(const std::vector<BotStep>& route) {
  std::vector<HintPoint> out;
  for (const BotStep& s : route) out.push_back({s.at, s.wait});
  return out;
}

std::string RouteText(const std::vector<BotStep>& route) {
  std::string s;
  for (const BotStep& st : route) {
    s += fmt::format("{}({:.2f}, {:.2f})", s.empty() ? "" : " ", st.at.x, st.at.y);
    if (st.wait > 0) s += fmt::format(" hold {:.1f}", st.wait);
  }
  return s;
}

// What `level_gen check` finds in a level: its layout faults by their text and
// the rules its straight drags and single-post routes break.
struct FileFaults {
  std::set<std::string> faults;
  bool timingOnly = false;
};

FileFaults CheckFile(const json& doc, const std::string& path, int level, const std::string& dir) {
  FileFaults out;
  for (const LayoutFault& f : LayoutFaults(ReadPictures(doc, path, dir))) out.faults.insert("layout-" + f.rule + ": " + f.detail);
  ValidateOptions vo;
  vo.contentDir = dir;
  PlayCheck pc = CheckByPlay(doc, ReadShapes(doc, path, dir), path, level, vo);
  for (const auto& [rule, text] : pc.faults) out.faults.insert(rule);
  out.timingOnly = pc.timingOnly;
  return out;
}

// The level as the game's bot and the content validator play it from disk.
bool WinsFromDisk(const std::string& path, const std::string& dir, std::string* why) {
  for (float limit : {BotOptions{}.timeLimit, 15.0f}) {
    BotOptions bo;
    bo.contentDir = dir;
    bo.timeLimit = limit;
    BotResult r = PlayLevel(BotLevel{path, path, "", "", {}, false}, bo);
    if (!r.won) {
      if (why) *why = BotLine(r);
      return false;
    }
  }
  // And dragged the moment the level opens, as a player may.
  std::string text;
  if (!ReadWholeFile(dir + "/" + path + ".json", text)) return true;  // the bot read it: keep its verdict
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return true;
  std::string fault = AtOnceFault(doc, HintSteps(doc), path, dir);
  if (why) *why = fault;
  return fault.empty();
}

bool WinsInMemory(const json& doc, const std::string& path, const std::string& dir) {
  BotOptions bo;
  bo.contentDir = dir;
  bo.timeLimit = 15.0f;
  return PlayLevel(BotLevel{path, "", "", doc.dump(), {}, false}, bo).won && AtOnceFault(doc, HintSteps(doc), path, dir).empty();
}

bool WriteText(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

float PolylineDist(const std::vector<glm::vec2>& line, glm::vec2 p) {
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    glm::vec2 ab = line[i + 1] - line[i];
    float l2 = glm::dot(ab, ab);
    float t = l2 < 1e-9f ? 0 : std::clamp(glm::dot(p - line[i], ab) / l2, 0.0f, 1.0f);
    best = std::min(best, glm::length(line[i] + ab * t - p));
  }
  return best;
}

// The traps and posts (by their top-level names) nearest the old hint path, nearest first.
std::vector<std::string> NudgeablePieces(const LevelShapes& s, const std::vector<BotStep>& hint, int want) {
  std::vector<glm::vec2> line{s.hand};
  for (const BotStep& st : hint) line.push_back(st.at);
  std::map<std::string, float> near;
  auto see = [&](const std::string& name, glm::vec2 c, float r) {
    if (name.empty() || name == "target" || name == "Hint") return;
    float d = PolylineDist(line, c) - r;
    auto it = near.find(name);
    if (it == near.end() || d < it->second) near[name] = d;
  };
  for (const std::vector<Circle>* cs : {&s.danger, &s.timed})
    for (const Circle& c : *cs)
      if (c.owner >= 0 && static_cast<size_t>(c.owner) < s.ownerNames.size()) see(s.ownerNames[static_cast<size_t>(c.owner)], c.c, c.r);
  for (const WindableSolid& post : WindableSolids(s)) see(post.name, post.centre, post.radius);
  std::vector<std::pair<float, std::string>> order;
  for (const auto& [name, d] : near) order.push_back({d, name});
  std::sort(order.begin(), order.end());
  std::vector<std::string> out;
  for (const auto& [d, name] : order)
    if (static_cast<int>(out.size()) < want) out.push_back(name);
  return out;
}

// Moves a top-level child by `by`, rounded to hundredths as the files are written; false when it has no position.
bool Nudge(json& doc, const std::string& name, glm::vec2 by) {
  for (json& c : doc["children"])
    if (c.value("name", "") == name) {
      const json& at = c.value("position", json());
      if (!at.is_array() || at.size() < 2) return false;
      c["position"] = Pos(at[0].get<float>() + by.x, at[1].get<float>() + by.y);
      return true;
    }
  return false;
}

int Number(const std::string& path) { return std::atoi(path.c_str() + path.rfind("lv") + 2); }

class LevelMender {
 public:
  LevelMender(const Reachable& r, const std::string& dir, const MendOptions& o, const std::vector<LevelSignature>& others)
      : r_(r), dir_(dir), o_(o), file_(dir + "/" + r.path + ".json") {
    // Its own easier variant (or the level it eases) is meant to be alike.
    const std::string stem = r.path.substr(r.path.rfind('/'));
    for (const LevelSignature& sg : others)
      if (sg.name.substr(sg.name.rfind('/')) != stem) others_.push_back(&sg);
  }

  MendOutcome Run() {
    MendOutcome out{r_.path, MendKind::Sound, ""};
    if (!ReadWholeFile(file_, original_)) {
      out.kind = MendKind::Unmended;
      out.detail = "cannot be read";
      return out;
    }
    doc_ = Resources::ParseJson(original_, file_);
    const LevelSignature mine = Signature(doc_, r_.path, dir_);
    for (const LevelSignature* sg : others_) {
      std::string why = NearDuplicate(mine, *sg);
      if (!why.empty()) twinsBefore_.insert(sg->name);
      // Of two levels alike by position the later one is made to differ.
      if (why == "position" && Number(sg->name) < Number(r_.path)) twin_ = sg->name;
    }
    std::string why;
    if (WinsFromDisk(r_.path, dir_, &why) && twin_.empty()) return out;
    if (!twin_.empty()) why = "a near-duplicate of " + twin_ + " by position";
    if (o_.log) *o_.log << r_.path << ": " << why << "\n" << std::flush;
    const ValidateOptions vo;
    const bool exempt = std::find(vo.straightIsTheAnswer.begin(), vo.straightIsTheAnswer.end(), r_.path) != vo.straightIsTheAnswer.end();
    level_ = exempt ? 0 : r_.firstLevel;
    before_ = CheckFile(doc_, r_.path, level_, dir_);
    shapes_ = ReadShapes(doc_, r_.path, dir_);
    hint_ = HintSteps(doc_);

    if (TryHolds(out) || TrySolver(doc_, MendKind::Route, "", out) || TryPushAway(out) || TryNudges(out)) return out;
    out.kind = MendKind::Unmended;
    out.detail = "no hold, route or nudge of at most " + fmt::format("{:.2f}", o_.maxNudge) + " wins: " + lastFailure_;
    return out;
  }

 private:
  // The old hint path with one of its holds added or changed.
  bool TryHolds(MendOutcome& out) {
    for (size_t i = 0; i + 1 < hint_.size(); ++i)
      for (float h : FineHolds()) {
        std::vector<BotStep> steps = hint_;
        steps[i].wait = h;
        if (!TryRoute(doc_, r_.path, steps, false, o_.contentDir).won) continue;
        if (!AtOnceFault(doc_, steps, r_.path, o_.contentDir).empty()) continue;  // a player's start must win too
        if (Keep(doc_, steps, MendKind::Hold, fmt::format("hold {:.1f} s at hint point {}", h, i), out)) return true;
        return false;  // holds that win but are refused: the solver's routes are next
      }
    return false;
  }

  // The old hint path in a nudged level, as it is or held a while at its first point.
  bool TryOldHint(const json& doc, const std::string& change, MendOutcome& out) {
    if (hint_.empty()) return false;
    std::vector<float> holds{hint_[0].wait};
    for (float h : FineHolds()) holds.push_back(h);
    for (float h : holds) {
      std::vector<BotStep> steps = hint_;
      steps[0].wait = h;
      if (!TryRoute(doc, r_.path, steps, false, o_.contentDir).won) continue;
      return Keep(doc, steps, MendKind::Nudge, fmt::format("{}, its old hint path held {:.1f} s at the start", change, h), out);
    }
    return false;
  }

  bool TrySolver(const json& doc, MendKind kind, const std::string& change, MendOutcome& out, bool allStages = true) {
    std::vector<SolveOptions> stages = SolveStages(o_.contentDir);
    if (!allStages) stages.resize(2);
    for (SolveOptions so : stages) {
      so.alsoWins = [&](const std::vector<BotStep>& route) { return AtOnceFault(doc, route, r_.path, o_.contentDir); };
      SolveResult res = Solve(doc, r_.path, so);
      if (!res.won) {
        lastFailure_ = res.lastFailure;
        continue;
      }
      std::string detail = change.empty() ? "" : change + ", ";
      detail += fmt::format("route {} ({} trials)", RouteText(res.route), res.trials);
      if (Keep(doc, res.route, kind, detail, out)) return true;
    }
    return false;
  }

  // Every trap closer to the old hint path than the arm's drawn half width and
  // a margin, moved straight away from it far enough (at most maxNudge): the
  // clearance the old, thinner arm had, and the level's idea as it was.
  bool TryPushAway(MendOutcome& out) {
    constexpr float kWanted = 0.18f + 0.42f;  // the arm's half width and the hand's reach beside it
    std::vector<glm::vec2> line{shapes_.hand};
    for (const BotStep& st : hint_) line.push_back(st.at);
    std::map<int, std::pair<float, glm::vec2>> closest;  // owner -> (clearance, direction away)
    for (const std::vector<Circle>* cs : {&shapes_.danger, &shapes_.timed})
      for (const Circle& c : *cs) {
        float best = std::numeric_limits<float>::infinity();
        glm::vec2 away{0.0f};
        for (size_t i = 0; i + 1 < line.size(); ++i) {
          glm::vec2 ab = line[i + 1] - line[i];
          float l2 = glm::dot(ab, ab);
          float t = l2 < 1e-9f ? 0 : std::clamp(glm::dot(c.c - line[i], ab) / l2, 0.0f, 1.0f);
          glm::vec2 d = c.c - (line[i] + ab * t);
          if (glm::length(d) - c.r < best && glm::length(d) > 1e-4f) {
            best = glm::length(d) - c.r;
            away = glm::normalize(d);
          }
        }
        if (c.owner < 0 || best >= kWanted) continue;
        auto it = closest.find(c.owner);
        if (it == closest.end() || best < it->second.first) closest[c.owner] = {best, away};
      }
    if (closest.empty()) return false;
    json doc = doc_;
    std::string change;
    for (const auto& [owner, cl] : closest) {
      const std::string& name = shapes_.ownerNames[static_cast<size_t>(owner)];
      glm::vec2 by = cl.second * std::clamp(kWanted - cl.first, 0.1f, o_.maxNudge);
      if (name == "target" || !Nudge(doc, name, by)) continue;
      change += fmt::format("{}{} moved by ({:.2f}, {:.2f})", change.empty() ? "" : ", ", name, R2(by.x), R2(by.y));
    }
    if (change.empty()) return false;
    try {
      return TryOldHint(doc, change, out) || TrySolver(doc, MendKind::Nudge, change, out, false);
    } catch (const std::exception& e) {
      lastFailure_ = e.what();
      return false;
    }
  }

  bool TryNudges(MendOutcome& out) {
    const std::vector<std::string> pieces = NudgeablePieces(shapes_, hint_, o_.nudgeObjects);
    for (float step : {0.1f, 0.2f, 0.3f}) {
      if (step > o_.maxNudge + 1e-4f) break;
      for (const std::string& piece : pieces)
        for (int k : {0, 2, 4, 6, 1, 3, 5, 7}) {  // along the axes first: tidier positions
          float a = static_cast<float>(k) * 3.14159265f / 4;
          glm::vec2 by = glm::vec2(std::cos(a), std::sin(a)) * step;
          json doc = doc_;
          if (!Nudge(doc, piece, by)) continue;
          std::string change = fmt::format("{} moved by ({:.2f}, {:.2f})", piece, R2(by.x), R2(by.y));
          try {
            if (TryOldHint(doc, change, out) || TrySolver(doc, MendKind::Nudge, change, out, false)) return true;
          } catch (const std::exception& e) {
            lastFailure_ = e.what();
          }
        }
    }
    return false;
  }

  // Keeps a change when the level then wins from its new hint path, in memory
  // and from disk, and shows no one-file fault it did not show before.
  bool Keep(json doc, const std::vector<BotStep>& route, MendKind kind, const std::string& detail, MendOutcome& out) {
    SetHintPath(doc, HintOf(route));
    if (!WinsInMemory(doc, r_.path, dir_)) {
      lastFailure_ = "the new hint path loses when played as the validator plays it";
      return false;
    }
    // No new near-duplicate, and none by position (the one kind the content may not hold).
    const LevelSignature sig = Signature(doc, r_.path, dir_);
    for (const LevelSignature* sg : others_) {
      std::string why = NearDuplicate(sig, *sg);
      if (!why.empty() && (why == "position" || !twinsBefore_.count(sg->name))) {
        lastFailure_ = "the change makes it a near-duplicate of " + sg->name + " (" + why + ")";
        return false;
      }
    }
    FileFaults after = CheckFile(doc, r_.path, level_, dir_);
    for (const std::string& f : after.faults)
      if (!before_.faults.count(f)) {
        lastFailure_ = "the change breaks a rule: " + f;
        return false;
      }
    if (after.timingOnly && !before_.timingOnly) {
      lastFailure_ = "the change lets a straight drag after a wait win";
      return false;
    }
    if (!o_.write) {
      out.kind = kind;
      out.detail = detail + " (not written)";
      return true;
    }
    std::string why;
    if (!WriteText(file_, LevelText(doc)) || !WinsFromDisk(r_.path, dir_, &why)) {
      WriteText(file_, original_);
      lastFailure_ = "written, it plays differently: " + why;
      return false;
    }
    out.kind = kind;
    out.detail = detail;
    if (o_.log) *o_.log << r_.path << ": mended by " << MendKindName(kind) << ": " << detail << "\n" << std::flush;
    return true;
  }

  const Reachable& r_;
  const std::string dir_;
  const MendOptions& o_;
  const std::string file_;
  std::string original_;
  json doc_;
  int level_ = 0;
  FileFaults before_;
  LevelShapes shapes_;
  std::vector<BotStep> hint_;
  std::string lastFailure_;
  std::vector<const LevelSignature*> others_;
  std::set<std::string> twinsBefore_;   // near-duplicates it already had
  std::string twin_;                    // a level it is a near-duplicate of by position
};

}  // namespace

std::vector<MendOutcome> MendLevels(const MendOptions& o) {
  const std::string dir = ContentDirOr(o.contentDir);
  Numbering numbering = ReadNumbering(dir);
  for (const std::string& e : numbering.errors) throw std::runtime_error(e);
  std::vector<Reachable> todo;
  for (const Reachable& r : ReachablePaths(numbering)) {
    if (!r.playable) continue;
    if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), r.path) == o.only.end()) continue;
    // A level the numbering names but the content lacks is the validator's to report: nothing to mend.
    if (!std::filesystem::exists(dir + "/" + r.path + ".json")) {
      if (o.log) *o.log << r.path << ": missing, left alone\n";
      continue;
    }
    todo.push_back(r);
  }
  // Every level's signature, so that no mend makes a near-duplicate.
  std::vector<LevelSignature> sigs;
  for (const Reachable& r : ReachablePaths(numbering)) {
    if (!r.playable) continue;
    std::string text;
    if (!ReadWholeFile(dir + "/" + r.path + ".json", text)) continue;
    try {
      sigs.push_back(Signature(Resources::ParseJson(text, r.path), r.path, dir));
    } catch (const std::exception&) {
      // An unreadable level is reported when it is mended.
    }
  }
  std::vector<MendOutcome> out;
  for (size_t i = 0; i < todo.size(); ++i) {
    if (static_cast<int>(i % static_cast<size_t>(std::max(1, o.shards))) != o.shard) continue;
    MendOutcome m;
    try {
      m = LevelMender(todo[i], dir, o, sigs).Run();
    } catch (const std::exception& e) {
      m = {todo[i].path, MendKind::Unmended, e.what()};
    }
    if (m.kind == MendKind::Unmended && o.log) *o.log << m.path << ": not mended: " << m.detail << "\n" << std::flush;
    out.push_back(m);
  }
  return out;
}

}  // namespace yoink::levelgen
