/*
 * Plays a script in two passes: the text becomes parsed lines, each line is prepared into a step,
 * and the steps run once no line has reported an error. Steps call back into the run, which
 * reaches the game through the host's current engine pointer. The settings outlive a game and
 * carry profile, screen size and clock to the next boot, and two callbacks in them attach and
 * detach the log capture. Frames steps the engine for boot and the pointer calls too, so a game
 * that asks to close during one of them is quit there and the pointer let go.
 */
#include "engine/scenario/scenario_run.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace yoink {

namespace fs = std::filesystem;

namespace {

// mkdtemp creates the folder and writes its name over the six X's in place, so the string is
// passed writable and then returned as the path.
std::string MakeTempProfile() {
  std::string pattern = (fs::temp_directory_path() / "yoink-scenario-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary profile folder in " + fs::temp_directory_path().string());
  return pattern;
}

}  // namespace

// Members are initialised in declaration order, so options_ is filled before ownLog_ reads it; the
// parameter has been moved from by then.
ScenarioRun::ScenarioRun(GameHost& host, const ScenarioCommands& commands, ScenarioOptions options)
    : host_(host), commands_(commands), options_(std::move(options)), ownLog_(options_.logToStderr) {
  if (options_.profileDir.empty()) {
    // tempProfile_ is set on this branch alone, and the destructor removes just that folder, so a
    // folder named by the caller stays.
    tempProfile_ = MakeTempProfile();
    settings_.profileDir = tempProfile_;
  } else {
    settings_.profileDir = options_.profileDir;
  }
  settings_.contentDir = options_.contentDir;
  settings_.scene = options_.scene;
  settings_.logToStderr = options_.logToStderr;
  settings_.headless = true;
  settings_.drawEveryFrame = false;  // a screenshot draws the scene as it stands
  settings_.seed = options_.seed;
  settings_.url = options_.url;
  settings_.remoteConfig = options_.remoteConfig;
  settings_.remoteConfigFile = options_.remoteConfigFile;
  settings_.onEngineCreated = [this](Engine& e) { capture_ = std::make_unique<LogCapture>(e.GetLog()); };
  settings_.onEngineEnding = [this](Engine& e) {
    // A relaunch goes on from the time the game was left at, not from the scripted start.
    if (settings_.clock) settings_.clock = e.GetClock().Now();
    // The lines live in the capture, so they are copied out before it is dropped.
    SaveCapturedLines();
    capture_.reset();
  };
}

// The game is quit first because it may still use the profile, then the capture and the store go,
// and the folder is removed last.
ScenarioRun::~ScenarioRun() {
  if (Running()) {
    // A destructor is noexcept by default, so an exception leaving it would end the process.
    try {
      host_.Quit();
    } catch (const std::exception& e) {
      ownLog_.Error("stopping the game after the script: {}", e.what());
    }
  }
  capture_.reset();
  betweenBoots_.reset();
  if (!tempProfile_.empty()) {
    std::error_code ec;
    fs::remove_all(tempProfile_, ec);
  }
}

// ---- running a script

int ScenarioRun::RunFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::string message = path + ": expected a readable script file, found none";
    errors_.push_back(message);
    (options_.report ? *options_.report : std::cerr) << message << '\n';
    return 1;
  }
  // A script is a few kilobytes; a wrong file (a device, a film) is refused unread.
  constexpr size_t kMaxScriptBytes = 4 << 20;
  // The buffer is one byte longer than the limit: a file of exactly 4194304 bytes passes, while a
  // longer one fills byte 4194305 and is refused without reading the rest.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    std::string message = fmt::format("{}: expected a script of at most {} bytes, found a larger file", path, kMaxScriptBytes);
    errors_.push_back(message);
    (options_.report ? *options_.report : std::cerr) << message << '\n';
    return 1;
  }
  return RunText(text, path);
}

int ScenarioRun::RunText(std::string_view text, const std::string& fileLabel) {
  return Run(ParseScript(text, fileLabel));
}

int ScenarioRun::Run(const ParsedScript& script) {
  std::ostream& report = options_.report ? *options_.report : std::cerr;
  file_ = script.file;
  auto fail = [&](int number, const std::string& line, const std::string& message) {
    // A line of a hundred thousand characters is shown by its start.
    const std::string shown = line.size() > 200 ? line.substr(0, 197) + "..." : line;
    std::string full = script.file + ":" + std::to_string(number) + ": " + shown + ": " + message;
    errors_.push_back(full);
    report << full << '\n';
  };

  // Check every line before running any.
  for (const ScriptSyntaxError& e : script.errors) fail(e.number, e.text, "expected " + e.message);
  std::vector<Step> steps;
  steps.reserve(script.lines.size());
  for (const ScriptLine& line : script.lines) {
    try {
      // A failure is recorded and the loop goes on, so one run reports the errors of several
      // lines.
      steps.push_back(commands_.Prepare(line.words));
    } catch (const ScenarioError& e) {
      fail(line.number, line.text, e.what());
    }
  }
  // Past this point no line failed to prepare, so steps and script.lines have the same length and
  // steps[i] belongs to line i.
  if (!errors_.empty()) return 1;
  if (steps.empty()) {
    // An empty or comment-only script checks nothing; passing it would hide a wrong file.
    std::string message = script.file + ": expected at least one command, found none: the script ran nothing";
    errors_.push_back(message);
    report << message << '\n';
    return 1;
  }

  for (size_t i = 0; i < steps.size(); ++i) {
    const ScriptLine& line = script.lines[i];
    line_ = line.number;
    try {
      steps[i](*this);
      // A game asked to close by a line (a call, a click) is closed before the next.
      if (Engine* e = host_.GetEngine(); e && e->QuitRequested()) Quit();
    } catch (const ScenarioError& e) {
      fail(line.number, line.text, e.what());
      // The game may still be running here; the destructor quits it.
      return 1;
    } catch (const std::exception& e) {
      fail(line.number, line.text, std::string("expected the line to run, found an error: ") + e.what());
      return 1;
    }
  }
  if (Running()) Quit();
  return 0;
}

// ---- the game

bool ScenarioRun::Running() const { return host_.GetEngine() != nullptr; }

Engine& ScenarioRun::GameEngine() {
  Engine* e = host_.GetEngine();
  if (!e) throw ScenarioError("a running game (boot first)", "none");
  return *e;
}

Input& ScenarioRun::GameInput() {
  Input* in = GameEngine().GetSystem<Input>();
  if (!in) throw ScenarioError("the game to have input", "none");
  return *in;
}

// While a game runs its own store is used, so the script sees values the game has not yet written
// out. A reference from here must not be kept across Boot or FreshProfile, which drop the store
// opened between boots.
PreferenceStore& ScenarioRun::Prefs() {
  if (Engine* e = host_.GetEngine()) {
    if (PreferenceStore* p = e->Preferences()) return *p;
    throw ScenarioError("the game to have a preference store", "none");
  }
  if (!betweenBoots_) betweenBoots_ = std::make_unique<PreferenceStore>(PrefsPathIn(settings_.profileDir), ownLog_);
  return *betweenBoots_;
}

void ScenarioRun::Boot() {
  if (Running()) throw ScenarioError("the game stopped before boot (quit or kill first)", "it running");
  betweenBoots_.reset();  // the game opens the store itself, as a new process would
  pointerHeld_ = false;
  ++boots_;
  try {
    host_.Boot(settings_);
  } catch (const ScenarioError&) {
    // A ScenarioError already carries its expected and found parts, so it passes on unwrapped.
    throw;
  } catch (const std::exception& e) {
    capture_.reset();
    throw ScenarioError("the game to boot", e.what());
  }
  // One frame runs before the script's next line, so that line meets a game that has been stepped
  // once.
  Frames(1);
}

void ScenarioRun::Quit() {
  if (!Running()) throw ScenarioError("a running game to quit", "none");
  host_.Quit();
  pointerHeld_ = false;
}

void ScenarioRun::Kill() {
  if (!Running()) throw ScenarioError("a running game to kill", "none");
  host_.Kill();
  pointerHeld_ = false;
}

void ScenarioRun::FreshProfile() {
  if (Running()) throw ScenarioError("the game stopped before profile fresh (quit or kill first)", "it running");
  betweenBoots_.reset();
  host_.ClearProfile(settings_.profileDir);
}

void ScenarioRun::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    // The pointer is fetched anew for each frame, as quitting ends the engine it points to.
    Engine* e = host_.GetEngine();
    if (!e) return;
    e->Step(options_.frameDelta);
    if (e->QuitRequested()) {  // the game closed itself (a quit button)
      host_.Quit();
      pointerHeld_ = false;
      return;
    }
  }
}

// Rounds up, so a wait is not cut short. At 1/60 s, 0.5 s gives 30 frames. The 1e-6 keeps a
// quotient a hair above a whole number from costing an extra frame, and the cap keeps the cast to
// int in range.
int ScenarioRun::FramesFor(double seconds) const {
  if (seconds <= 0) return 0;
  double frames = seconds / options_.frameDelta;
  return static_cast<int>(std::min(std::ceil(frames - 1e-6), double(std::numeric_limits<int>::max())));
}

// ---- the pointer

void ScenarioRun::PointerPress(glm::vec2 screen) {
  if (pointerHeld_) throw ScenarioError("the pointer released before a press", "it still pressed");
  GameInput().InjectPress(screen.x, screen.y);
  // Position and held flag are set before the frame runs, because that frame may quit the game and
  // clear the flag; setting it afterwards would leave a press held with no game.
  pointer_ = screen;
  pointerHeld_ = true;
  Frames(1);
}

void ScenarioRun::PointerMove(glm::vec2 screen, int frames) {
  Input& in = GameInput();
  frames = std::max(1, frames);
  glm::vec2 from = pointer_;
  // A frame may quit the game and leave `in` dangling, so Running() is tested before each further
  // use.
  for (int i = 1; i <= frames && Running(); ++i) {
    // Interpolates from the starting point: 0 to 100 over 4 frames gives 25, 50, 75 and 100.
    glm::vec2 p = from + (screen - from) * (static_cast<float>(i) / static_cast<float>(frames));
    pointer_ = p;
    // With the pointer up no input is sent; just the remembered position changes, which a later
    // tag lookup measures from.
    if (pointerHeld_) in.InjectMove(p.x, p.y);
    Frames(1);
  }
  pointer_ = screen;
}

void ScenarioRun::PointerRelease() {
  if (!pointerHeld_) throw ScenarioError("a pressed pointer to release", "none pressed");
  GameInput().InjectRelease();
  pointerHeld_ = false;
  Frames(1);
}

glm::vec2 ScenarioRun::CanvasToScreen(glm::vec2 canvas) {
  if (Engine* e = host_.GetEngine())
    if (Input* in = e->GetSystem<Input>()) return in->CanvasToScreen(canvas);
  // With no game to ask, the same mapping is worked out from the screen size set for the next
  // boot: a point halfway across the reference width lands at r.x + r.w / 2.
  ScreenRect r = LetterboxFor(static_cast<float>(settings_.screenWidth), static_cast<float>(settings_.screenHeight));
  return {r.x + canvas.x * r.w / kReferenceWidth, r.y + canvas.y * r.h / kReferenceHeight};
}

// ---- finding things

GameObject* ScenarioRun::FindTarget(std::string_view nameOrTag) {
  Scene& scene = GameEngine().GetScene();
  constexpr std::string_view kTag = "tag:";
  if (!nameOrTag.starts_with(kTag)) return scene.Find(nameOrTag);
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* o : scene.FindGameObjectsWithTag(nameOrTag.substr(kTag.size()))) {
    std::optional<glm::vec2> p = ScreenPositionOf(*o);
    // An object without a screen position gets a huge finite distance, so one that can be placed
    // is preferred, yet it is still returned when nothing better exists. On a tie the first found
    // stays.
    float d = p ? glm::distance(*p, pointer_) : std::numeric_limits<float>::max() * 0.5f;
    if (!best || d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

std::optional<glm::vec2> ScenarioRun::ScreenPositionOf(GameObject& obj) {
  // Locators are asked in order and the first that gives a position wins, so one that does not
  // apply to an object must return nothing.
  for (const auto& locate : commands_.Locators())
    if (std::optional<glm::vec2> p = locate(*this, obj)) return p;
  return std::nullopt;
}

GameObject* ScenarioRun::FindButton(std::string_view label) {
  for (const auto& find : commands_.ButtonFinders())
    if (GameObject* o = find(*this, label)) return o;
  return nullptr;
}

// ---- the log

void ScenarioRun::SaveCapturedLines() {
  if (!capture_) return;
  lines_.insert(lines_.end(), capture_->Lines().begin(), capture_->Lines().end());
  // Without clearing, LogLines would count these lines twice, once from lines_ and once from the
  // capture.
  capture_->Clear();
}

const std::vector<LogLine>& ScenarioRun::LogLines() {
  // The list is rebuilt on each call, so a reference returned earlier shows the new contents and
  // its iterators no longer hold.
  combined_ = lines_;
  if (capture_) combined_.insert(combined_.end(), capture_->Lines().begin(), capture_->Lines().end());
  return combined_;
}

}  // namespace yoink
