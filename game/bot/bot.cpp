/*
 * Plays levels without a person and reports whether each is won. PlayLevel builds a Run, which
 * boots the level in a host of its own with a throwaway profile and then drives it: the hand is
 * pressed, dragged along a route and let go through injected input, while the engine is stepped
 * one fixed frame at a time and the hand's Outcome is read. The route comes from the caller, from
 * the target's position or from the level's hint. A failed boot or a lost level ends as a
 * BotResult with a reason, which RunBot prints and counts.
 */
#include "game/bot/bot.h"
#include "game/bot/lone_level_host.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/content_dir.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "game/flow/level_content.h"
#include "game/flow/level_tree_check.h"
#include "game/game_components.h"
#include "game/hand/drag_hand.h"
#include "game/hand/hand_components.h"
#include "game/hand/hand_hint.h"
#include "engine/rope/rope.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <ctime>
#include <unistd.h>

namespace yoink {

namespace fs = std::filesystem;

namespace {

// Every engine step here lasts this long, so a result's `seconds` is game time and does not depend
// on the machine's speed.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGrabWindow = 3.0f;  // seconds after the release in which a winning hand has grabbed

// A profile folder of its own for one run, removed afterwards.
struct TempProfile {
  std::string dir;
  TempProfile() {
    // mkdtemp writes the folder's real name over the X's, so it needs a writable, null-terminated
    // buffer. If it fails, dir stays empty, and Play gives up before booting.
    std::string pattern = (fs::temp_directory_path() / "yoink-bot-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) dir = buf.data();
  }
  ~TempProfile() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

class Run {
 public:
  Run(const BotLevel& level, const BotOptions& options) : level_(level), options_(options) {}

  BotResult Play() {
    result_.name = level_.name;
    if (profile_.dir.empty()) return Fail("no temporary profile folder");
    try {
      Boot();
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    return Drive();
  }

 private:
  void Boot() {
    BootSettings s;
    s.profileDir = profile_.dir;
    s.contentDir = options_.contentDir;
    s.withRenderer = !options_.screenshotDir.empty();
    host_ = BootLoneLevelHost(s);
    Engine& e = *host_->GetEngine();
    // Inline text comes before a file, and a file before a resource path. A std::exception thrown
    // here becomes the failure text in Play.
    if (!level_.jsonText.empty()) {
      e.GetResources().InstantiateJson(Resources::ParseJson(level_.jsonText, level_.name), level_.name, nullptr, CheckLevelTree);
    } else if (!level_.file.empty()) {
      std::ifstream in(level_.file);
      if (!in) throw std::runtime_error(level_.file + ": cannot be read");
      std::stringstream ss;
      ss << in.rdbuf();
      // A file anywhere is a test fixture, which may bring the managers a level
      // played alone needs; the game's own levels are checked as the game checks them.
      e.GetResources().InstantiateJson(Resources::ParseJson(ss.str(), level_.file), level_.file);
    } else {
      e.GetResources().Instantiate(level_.resourcePath, nullptr, CheckLevelTree);
    }
  }

  Engine& E() { return *host_->GetEngine(); }
  Input& In() { return *host_->GetInput(); }
  // The frames of `seconds`, counted the way the drag has always counted them (by
  // adding up frame times), with a cap: past about 2^24 frames the float sum stops
  // growing and the count would never end.
  static int FrameCount(float seconds) {
    int n = 0;
    // The small margin absorbs rounding in the sum: 0.2 s gives 12 frames even if twelve frame
    // times add up to slightly less than 0.2. Zero seconds give no frame.
    for (float t = 0; t < seconds - 1e-6f && n < kMaxFrames; t += kFrame) ++n;
    return n;
  }
  static constexpr int kMaxFrames = static_cast<int>(kMaxRouteSeconds * 60.0f) + 1;
  void Frames(float seconds) {
    for (int i = FrameCount(seconds); i > 0; --i) E().Step(kFrame);
  }
  glm::vec2 Screen(glm::vec3 world) { return In().WorldToScreen(world); }

  BotResult Fail(std::string why) {
    result_.won = false;
    result_.detail = std::move(why);
    return result_;
  }

  void Shot(const std::string& what) {
    if (options_.screenshotDir.empty()) return;
    std::string err = host_->Screenshot((fs::path(options_.screenshotDir) / (level_.name + "-" + what + ".png")).string());
    if (!err.empty()) E().GetLog().Error("bot: screenshot {}: {}", what, err);
  }

  BotResult Drive() {
    Frames(0.2f);  // the hand records its start 0.1 s in
    DragHand* hand = E().GetScene().FindObjectOfType<DragHand>();
    if (!hand) return Fail("no DragHand in the level");
    Ref<DragHand> handRef = hand;
    std::vector<BotStep> route = level_.route;
    // A straight drag ignores any given route; the hint is used only when there is neither.
    if (level_.straight) {
      Ref<GameObject> target = hand->target;
      if (!target) return Fail("no target to drag straight to");
      route = {BotStep{glm::vec2(target->GetTransform().Position()), 0}};
    } else if (route.empty()) {
      route = HintRoute(*hand);
    }
    if (route.empty()) return Fail("no hint path (a handHint with child points)");
    // Tested before RouteProblem and the drag, which both divide by the speed.
    if (options_.dragSpeed <= 0 || !std::isfinite(options_.dragSpeed)) return Fail("the drag speed is not above 0");
    if (std::string why = RouteProblem(route, glm::vec2(hand->GetTransform().Position()), options_.dragSpeed); !why.empty())
      return Fail(why);
    Shot("start");

    // A tap on the hand where it rests must not take the target.
    if (!level_.skipTapCheck) {
      glm::vec2 start = Screen(hand->GetTransform().Position());
      In().InjectPress(start.x, start.y);
      E().Step(kFrame);
      In().InjectRelease();
      Frames(1.5f);
      if (!handRef) return Fail("the hand vanished after a tap at its start");
      if (hand->Outcome() != DragHand::HandOutcome::None)
        return Fail(hand->Outcome() == DragHand::HandOutcome::Won ? "a tap at the start already wins"
                                                                 : "a tap at the start already loses");
    }

    // Press on the hand, drag through the hint points, release at the last one.
    const double t0 = E().GetTime().time;
    // The clock starts after the tap check, so its 1.5 s do not count. The finger is kept at z =
    // 0, like the route points, so distances are flat.
    glm::vec3 finger = hand->GetTransform().Position();
    finger.z = 0;
    glm::vec2 s = Screen(finger);
    In().InjectPress(s.x, s.y);
    E().Step(kFrame);
    float total = 0;
    // Sum of the straight legs: from (0, 0) through (3, 0) to (3, 4) is 3 + 4 = 7, and the "drag"
    // picture is taken once 5.25 has been walked.
    for (size_t i = 0; i < route.size(); ++i)
      total += glm::length(route[i].at - (i == 0 ? glm::vec2(finger) : route[i - 1].at));
    result_.pathLength = total;
    float walked = 0;
    bool midShot = false;
    auto countWraps = [&] {
      if (hand->hand) result_.maxWraps = std::max(result_.maxWraps, static_cast<int>(hand->hand->WrapCount()));
    };
    for (const BotStep& point : route) {
      glm::vec3 to{point.at.x, point.at.y, 0};
      // At most the frames the distance needs (and two more): the loop ends even
      // where float steps would no longer move the finger.
      const int maxSteps = static_cast<int>(std::ceil(glm::length(to - finger) / (options_.dragSpeed * kFrame))) + 2;
      // At speed 6 the finger moves 0.1 a frame, so a gap of 0.25 takes steps of 0.1, 0.1 and
      // 0.05, with at most 3 + 2 = 5 frames allowed. Stopping at 1e-4 also keeps normalize from
      // getting a zero vector.
      for (int k = 0; k < maxSteps && glm::length(to - finger) > 1e-4f; ++k) {
        glm::vec3 gap = to - finger;
        float step = std::min(glm::length(gap), options_.dragSpeed * kFrame);
        finger += glm::normalize(gap) * step;
        walked += step;
        s = Screen(finger);
        In().InjectMove(s.x, s.y);
        E().Step(kFrame);
        if (!handRef) return Fail("the hand vanished during the drag");
        if (hand->Outcome() == DragHand::HandOutcome::Lost) return Lost(t0, "touched a trap during the drag");
        countWraps();
        if (!midShot && walked >= total * 0.75f) {
          Shot("drag");
          midShot = true;
        }
      }
      // A hold: the finger stays down and still while the level's timers run.
      for (int k = FrameCount(point.wait); k > 0; --k) {
        E().Step(kFrame);
        if (!handRef) return Fail("the hand vanished during a hold");
        if (hand->Outcome() == DragHand::HandOutcome::Lost) return Lost(t0, "touched a trap during a hold");
      }
      result_.waited += point.wait;
    }
    // Let the hand catch up with the finger before letting go.
    for (int k = FrameCount(2.0f); k > 0; --k) {
      glm::vec3 p = hand->GetTransform().Position();
      if (glm::length(glm::vec2(p) - glm::vec2(finger)) < 0.05f) break;
      E().Step(kFrame);
      if (hand->Outcome() == DragHand::HandOutcome::Lost) return Lost(t0, "touched a trap during the drag");
    }
    In().InjectRelease();
    bool grabbed = false;
    const int limitFrames = FrameCount(std::min(options_.timeLimit, kMaxRouteSeconds));
    for (int k = 0; k < limitFrames; ++k) {
      const float t = static_cast<float>(k) * kFrame;
      E().Step(kFrame);
      if (!handRef) return Fail("the hand vanished after the release");
      // Only a grab wins: a hand let go away from the target has lost its chance.
      grabbed = grabbed || hand->Grabbing();
      // grabbed stays set once seen, so the 3 s limit matters only before the first grab. The test
      // for None lets a win or a loss in this frame be reported as such below.
      if (!grabbed && t > kGrabWindow && hand->Outcome() == DragHand::HandOutcome::None)
        return Fail(fmt::format("the target was not grabbed within {:.0f}s of the release", kGrabWindow));
      if (hand->Outcome() == DragHand::HandOutcome::Won) {
        result_.won = true;
        result_.seconds = static_cast<float>(E().GetTime().time - t0);
        WinShot();
        return result_;
      }
      if (hand->Outcome() == DragHand::HandOutcome::Lost) return Lost(t0, "lost after the release");
    }
    return Fail(fmt::format("no outcome within {:.0f}s of the release ({})", options_.timeLimit,
                            hand->Grabbing() ? "still walking back" : "the target was not grabbed"));
  }

  // The level's own ending, staged as the game controller would, once it has played out.
  void WinShot() {
    if (options_.screenshotDir.empty()) return;
    if (LevelContent* level = E().GetScene().FindObjectOfType<LevelContent>()) level->Win(nullptr);
    // These frames come after the result's seconds were taken, so they do not lengthen it.
    Frames(2.4f);
    Shot("win");
  }

  // Sets the seconds, which Fail leaves alone; BotLine prints "lose" instead of "fail" when they
  // are above 0.
  BotResult Lost(double t0, const std::string& why) {
    result_.seconds = static_cast<float>(E().GetTime().time - t0);
    return Fail(why);
  }

  const BotLevel& level_;
  const BotOptions& options_;
  // Declared before host_ so that it is destroyed after it: the folder must outlast the host that
  // was booted on it.
  TempProfile profile_;
  std::unique_ptr<SceneHost> host_;
  BotResult result_;
};

}  // namespace

BotLevel LevelFromFile(std::string name, std::string file) {
  BotLevel level;
  level.name = std::move(name);
  level.file = std::move(file);
  return level;
}

BotLevel LevelFromResource(std::string path) {
  BotLevel level;
  level.name = path;
  level.resourcePath = std::move(path);
  return level;
}

BotResult PlayLevel(const BotLevel& level, const BotOptions& options) {
  const std::clock_t c0 = std::clock();
  // The Run is a temporary, gone at the end of this line, so the CPU time includes shutting the
  // host down and removing the profile.
  BotResult r = Run(level, options).Play();
  r.cpuSeconds = static_cast<float>(std::clock() - c0) / CLOCKS_PER_SEC;
  return r;
}

std::vector<BotStep> HintRoute(const DragHand& hand) {
  std::vector<BotStep> route;
  // The hand's own hint goes first; otherwise the one found in the scene is used. Its children, in
  // order, are the points, and a child's name may hold the wait.
  const handHint* hint = hand.ObjectHint ? hand.ObjectHint.Get() : hand.GetScene().FindObjectOfType<handHint>(true);
  if (!hint) return route;
  for (Transform* c : hint->GetTransform().Children())
    route.push_back(BotStep{glm::vec2(c->Position()), HoldSecondsInName(c->Owner().Name())});
  return route;
}

// Returns an empty string for a usable route. Reach is measured from the hand's start, but time
// along the legs: from (0, 0) to (3, 0) with a 1 s hold, then to (3, 4), at speed 2 is 1.5 + 1 + 2
// = 4.5 s. The speed must be above 0.
std::string RouteProblem(const std::vector<BotStep>& route, glm::vec2 start, float speed) {
  double seconds = 0;
  glm::vec2 at = start;
  for (size_t i = 0; i < route.size(); ++i) {
    const BotStep& p = route[i];
    if (!std::isfinite(p.at.x) || !std::isfinite(p.at.y))
      return fmt::format("hint point {} is not a finite position", i + 1);
    const float reach = glm::length(p.at - start);
    if (!(reach <= kMaxHintReach))
      return fmt::format("hint point {} at ({}, {}) is {} units from the hand (at most {})", i + 1, p.at.x, p.at.y, reach,
                         kMaxHintReach);
    // Written as a negated range so that a NaN, which fails both comparisons, is rejected too.
    if (!(p.wait >= 0 && p.wait <= kMaxHoldSeconds))
      return fmt::format("hint point {} holds {} s (at most {} s)", i + 1, p.wait, kMaxHoldSeconds);
    seconds += glm::length(p.at - at) / speed + p.wait;
    at = p.at;
  }
  if (seconds > kMaxRouteSeconds)
    return fmt::format("the hint path takes {:.0f} s to follow (at most {:.0f} s)", seconds, kMaxRouteSeconds);
  return {};
}

float HoldSecondsInName(const std::string& pointName) {
  // Found anywhere in the name: "p2 wait 1.5" gives 1.5, and a name without a number after "wait "
  // gives 0.
  static const std::regex kHold("wait ([0-9]+(\\.[0-9]+)?)");
  std::smatch m;
  if (!std::regex_search(pointName, m, kHold)) return 0;
  return std::strtof(m[1].str().c_str(), nullptr);
}

std::vector<int> AvailableLevels(const std::string& contentDir) {
  std::vector<int> out;
  fs::path dir = fs::path(contentDir.empty() ? DefaultContentDir() : contentDir) / "Level";
  std::error_code ec;
  static const std::regex kName("lv([0-9]+)\\.json");
  // With ec, a missing folder gives an empty list instead of an exception. The order of entries is
  // unspecified, hence the sort by number.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::smatch m;
    std::string name = entry.path().filename().string();
    if (std::regex_match(name, m, kName)) out.push_back(std::atoi(m[1].str().c_str()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string BotLine(const BotResult& r) {
  if (r.won) return fmt::format("{} win {:.1f}s", r.name, r.seconds);
  if (r.seconds > 0) return fmt::format("{} lose {:.1f}s: {}", r.name, r.seconds, r.detail);
  return fmt::format("{} fail: {}", r.name, r.detail);
}

int RunBot(const BotOptions& options, std::ostream& out) {
  std::vector<int> levels = options.all ? AvailableLevels(options.contentDir) : options.levels;
  if (options.list) {
    for (int n : levels) out << "lv" << n << "\n";
    out << levels.size() << " levels\n";
    return 0;
  }
  int passed = 0, failed = 0;
  for (int n : levels) {
    BotLevel level;
    level.name = fmt::format("lv{}", n);
    level.resourcePath = fmt::format("Level/lv{}", n);
    BotResult r = PlayLevel(level, options);
    out << BotLine(r) << "\n" << std::flush;
    (r.won ? passed : failed)++;
  }
  out << passed << " passed, " << failed << " failed\n";
  // An empty level list also returns 1, since nothing was shown to work.
  return failed == 0 && passed > 0 ? 0 : 1;
}

}  // namespace yoink
