// The generic scenario commands and expectations: set-up between boots, the game's
// life, time, the pointer, calls by name and checks on what the game shows.

#include "engine/core/engine.h"
#include "engine/core/field_error.h"
#include "engine/core/json_limits.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_run.h"
#include "engine/scenario/value_compare.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

namespace yoink {

namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// "Type.member" split at its first dot; both parts must be there.
std::pair<std::string, std::string> SplitMember(const Args& a, size_t i, std::string_view what) {
  // The member keeps later dots: "A.b.c" gives "A" and "b.c", while ".b" and "A." are refused.
  const std::string& w = a[i];
  size_t dot = w.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == w.size())
    throw ScenarioError(fmt::format("{} as Type.{}", what, what), Quoted(w));
  return {w.substr(0, dot), w.substr(dot + 1)};
}

// The type registry belongs to the engine, so a type name can be looked up only while a game runs.
// A wrong one therefore fails when its line runs, not when the script is checked.
const TypeInfo& RequireType(ScenarioRun& run, const std::string& type) {
  const TypeInfo* t = run.GameEngine().Components().Find(type);
  if (!t) throw ScenarioError(fmt::format("a component type {}", type), "none registered by that name");
  return *t;
}

Component& RequireActiveComponent(ScenarioRun& run, const std::string& type) {
  // The type is looked up first so that a misspelled name and a component that is merely not
  // active give different messages.
  const TypeInfo& t = RequireType(run, type);
  Component* c = run.GameEngine().GetScene().FindComponentOfType(t);
  if (!c) throw ScenarioError(fmt::format("an active {}", type), "none");
  return *c;
}

// A JSON value as scripts write it for preferences and remote settings. A word that
// is not JSON is text as written (the shell already took its quotes off).
nlohmann::json ScriptValue(const std::string& word) {
  // Nesting is measured on the raw text, before the parser builds anything from it.
  if (JsonTextTooDeepAt(word)) throw ScenarioError(fmt::format("a value nested at most {} deep", kMaxJsonDepth), "a deeper one");
  // With exceptions off, text that is not JSON comes back as a discarded value. So 5 is a number,
  // hello is text and true is a boolean. Script quotes are gone by now: "5" is the number 5, and
  // '"5"' is needed for the text 5.
  nlohmann::json j = nlohmann::json::parse(word, nullptr, false);
  if (j.is_discarded()) return word;
  return j;
}

// The caller must have ruled out other kinds of value and integers beyond 32 bits: get<int32_t>
// would narrow a larger one silently, and get<std::string> throws for a boolean, null, array or
// object.
void SetPref(PreferenceStore& store, const std::string& key, const nlohmann::json& v) {
  if (v.is_number_integer()) store.SetInt(key, v.get<int32_t>());
  else if (v.is_number_float()) store.SetFloat(key, v.get<float>());
  else store.SetString(key, v.get<std::string>());
}

// The text of a label, with rich-text tags like <b> taken out.
std::string PlainText(std::string_view s) {
  // "<b>Score</b> 5" becomes "Score 5". A > with no tag open is kept as text.
  std::string out;
  bool inTag = false;
  for (char c : s) {
    if (c == '<') inTag = true;
    else if (c == '>' && inTag) inTag = false;
    else if (!inTag) out.push_back(c);
  }
  return out;
}

// The reflected "text" field of the first component on `obj` that has one.
std::optional<std::string> TextOf(const GameObject& obj) {
  // A component that is disabled or whose text field cannot be read is passed over, and the search
  // goes on to the next one.
  for (const auto& c : obj.Components())
    if (const FieldInfo* f = c->Type().FindField("text"); f && f->text && c->IsActiveAndEnabled()) return f->text(*c);
  return std::nullopt;
}

bool IsButton(const TypeInfo& t) {
  // Follows the base types upwards, so a type derived from Button counts as one too.
  for (const TypeInfo* p = &t; p; p = p->base)
    if (p->name == "Button") return true;
  return false;
}

GameObject* ButtonByLabel(ScenarioRun& run, std::string_view label) {
  GameObject* found = nullptr;
  run.GameEngine().GetScene().ForEachObject([&](GameObject& o) {
    // The visit has no early end here, so once a match is found the remaining objects return at
    // once and the first match stays.
    if (found || !o.ActiveInHierarchy()) return;
    bool button = std::ranges::any_of(o.Components(), [](const auto& c) { return IsButton(c->Type()); });
    if (!button) return;
    // The label is the button's own text or the first text below it.
    std::vector<const GameObject*> stack{&o};
    // Depth-first walk with an explicit stack, trying the texts below the button until one
    // matches. An inactive object is skipped together with its children, so a hidden caption does
    // not count.
    while (!stack.empty() && !found) {
      const GameObject* g = stack.back();
      stack.pop_back();
      if (!g->ActiveInHierarchy()) continue;
      // The label may be given with its rich-text tags or without them.
      if (auto t = TextOf(*g); t && (*t == label || PlainText(*t) == label)) found = &o;
      // Children are pushed last to first so that the first child is popped, and tried, first.
      for (auto it = g->GetTransform().Children().rbegin(); it != g->GetTransform().Children().rend(); ++it)
        stack.push_back(&(*it)->Owner());
    }
  });
  return found;
}

GameObject& RequireTarget(ScenarioRun& run, const std::string& name) {
  GameObject* o = run.FindTarget(name);
  if (!o) throw ScenarioError(fmt::format("an active object {}", name), "none");
  return *o;
}

// Finding an object and placing it are separate failures: an object may be active and still have
// no locator that can give it a position.
glm::vec2 RequireScreenPosition(ScenarioRun& run, GameObject& o, const std::string& name) {
  std::optional<glm::vec2> p = run.ScreenPositionOf(o);
  if (!p) throw ScenarioError(fmt::format("a screen position for {}", name), "none");
  return *p;
}

// `wait 1.5` (seconds) or `wait 10f` (frames) as a frame count.
std::function<int(ScenarioRun&)> Duration(const Args& a, size_t i) {
  const std::string& w = a[i];
  if (!w.empty() && w.back() == 'f') {
    std::string digits = w.substr(0, w.size() - 1);
    // Integer reads from an argument list, so the digits without the f are wrapped as a list of
    // one word. The span points at the local string, which outlives this expression; the returned
    // function keeps just n.
    long long n = a.With(std::span<const std::string>(&digits, 1)).Integer(0, "FRAMES (like 10f)");
    if (n < 0 || n > 10'000'000) throw ScenarioError("a frame count from 0f to 10000000f", Quoted(w));
    return [n](ScenarioRun&) { return static_cast<int>(n); };
  }
  double s = a.Number(i, "SECONDS");
  if (s < 0 || s > 100'000) throw ScenarioError("seconds from 0 to 100000", Quoted(w));
  return [s](ScenarioRun& run) { return run.FramesFor(s); };
}

// Reads words i and i + 1, so the caller must have checked that both are there.
glm::vec2 CanvasPoint(const Args& a, size_t i) {
  return {static_cast<float>(a.Number(i, "X")), static_cast<float>(a.Number(i + 1, "Y"))};
}

// ---- expectations

Check ExpectActive(const Args& a, bool wantActive) {
  // Words are checked now, and the returned check holds its own copies because it runs later,
  // possibly many times under await. Both forms need a running game, since FindTarget throws
  // without one: a stopped game does not satisfy "inactive".
  a.Expect(1, 1);
  std::string name = a[0];
  return [name, wantActive](ScenarioRun& run) -> CheckResult {
    bool active = run.FindTarget(name) != nullptr;
    return {active == wantActive, fmt::format("{} {}", name, wantActive ? "active" : "inactive"),
            active ? "it active" : "it inactive or missing"};
  };
}

// A screen is shown when a component of its type is active (its object and all
// its parents active, the component enabled).
Check ExpectScreen(const Args& a, bool wantShown) {
  a.Expect(1, 1);
  std::string type = a[0];
  return [type, wantShown](ScenarioRun& run) -> CheckResult {
    // An unregistered type throws even for no-screen; otherwise a misspelled name would pass as
    // "not shown".
    const TypeInfo& t = RequireType(run, type);
    bool shown = run.GameEngine().GetScene().FindComponentOfType(t) != nullptr;
    return {shown == wantShown, fmt::format("{} {}", type, wantShown ? "shown" : "not shown"),
            shown ? "it shown" : "none shown"};
  };
}

// Two words mean equality and three put an operator in the middle, so the wanted value is the last
// word either way: "Player.lives 3" or "Player.lives >= 3".
Check ExpectValue(const Args& a) {
  a.Expect(2, 3);
  auto [type, field] = SplitMember(a, 0, "field");
  CompareOp op = CompareOp::Equal;
  std::string want = a[a.Count() - 1];
  if (a.Count() == 3) {
    auto parsed = ParseCompareOp(a[1]);
    if (!parsed) throw ScenarioError("an operator (< <= > >= !=)", Quoted(a[1]));
    op = *parsed;
    // Ordering needs a number on the right, and this is refused before the script starts. Equality
    // and inequality take any text.
    if (op != CompareOp::Equal && op != CompareOp::NotEqual && !ParseNumber(want))
      throw ScenarioError(fmt::format("a number after {}", a[1]), Quoted(want));
  }
  return [type, field, op, want](ScenarioRun& run) -> CheckResult {
    Component& c = RequireActiveComponent(run, type);
    // The field is looked up on the live component's own type, which may be derived from the type
    // named in the script.
    const FieldInfo* f = c.Type().FindField(field);
    if (!f || !f->text) throw ScenarioError(fmt::format("a field {}.{}", type, field), "no such field");
    std::string found = f->text(c);
    return {CompareValues(found, op, want), fmt::format("{}.{} {}{}", type, field, CompareOpText(op), want), found};
  };
}

Check ExpectText(const Args& a) {
  a.Expect(2, -1);
  std::string target = a[0];
  std::string want = a.Rest(1);
  return [target, want](ScenarioRun& run) -> CheckResult {
    std::string found;
    // The part before the first dot is tried as a component type. If none is registered by that
    // name, the whole word is taken as an object name or tag, so an object whose name has a dot
    // can still be reached.
    size_t dot = target.find('.');
    const TypeInfo* type = dot == std::string::npos ? nullptr : run.GameEngine().Components().Find(target.substr(0, dot));
    if (type) {  // Type.field
      Component* c = run.GameEngine().GetScene().FindComponentOfType(*type);
      if (!c) throw ScenarioError(fmt::format("an active {}", type->name), "none");
      const FieldInfo* f = c->Type().FindField(target.substr(dot + 1));
      if (!f || !f->text) throw ScenarioError(fmt::format("a field {}", target), "no such field");
      found = f->text(*c);
    } else {  // an object with a text widget
      GameObject* o = run.FindTarget(target);
      if (!o) throw ScenarioError(fmt::format("an active object {} (or a component type)", target), "none");
      auto t = TextOf(*o);
      if (!t) throw ScenarioError(fmt::format("a text on {}", target), "none");
      found = *t;
    }
    // The script may give the text with its rich-text tags or as plain words.
    return {found == want || PlainText(found) == want, fmt::format("{} to read {}", target, Quoted(want)), Quoted(found)};
  };
}

Check ExpectPref(const Args& a) {
  a.Expect(2, 2);
  std::string key = a[0];
  nlohmann::json want = ScriptValue(a[1]);
  // Booleans, null, arrays and objects are refused here, as the store's kinds are int, float and
  // text.
  if (!want.is_number() && !want.is_string()) throw ScenarioError("a number or a text", Quoted(a[1]));
  return [key, want](ScenarioRun& run) -> CheckResult {
    // Prefs also works with no game running, so a script can check what was left in the profile
    // after a quit or a kill.
    PreferenceStore& store = run.Prefs();
    std::string expected = fmt::format("pref {} = {}", key, want.dump());
    auto kind = store.KindOf(key);
    if (!kind) return {false, expected, "no such key"};
    switch (*kind) {
      case PrefKind::Int: {
        int32_t v = store.GetInt(key);
        // The number test comes first, so a wanted text does not match a stored number even when
        // its characters are the same digits.
        return {want.is_number() && CompareValues(std::to_string(v), CompareOp::Equal, want.dump()), expected,
                fmt::format("{} (int)", v)};
      }
      case PrefKind::Float: {
        float v = store.GetFloat(key);
        return {want.is_number() && CompareValues(fmt::format("{}", v), CompareOp::Equal, want.dump()), expected,
                fmt::format("{} (float)", v)};
      }
      case PrefKind::Text: {
        std::string v = store.GetString(key);
        // A stored text can be compared with a word that parsed as a number: the wanted 5 is
        // turned back into "5" first.
        std::string w = want.is_string() ? want.get<std::string>() : want.dump();
        return {v == w, expected, nlohmann::json(v).dump() + " (text)"};
      }
    }
    // Reached only when the kind is none of the cases above.
    return {false, expected, "a key of unknown kind"};
  };
}

Check ExpectLog(const Args& a) {
  a.Expect(1, -1);
  std::string want = a.Rest(0);
  return [want](ScenarioRun& run) -> CheckResult {
    // The list spans all boots of the run, so a line logged before a relaunch still satisfies the
    // check afterwards.
    const auto& lines = run.LogLines();
    bool found = std::ranges::any_of(lines, [&](const LogLine& l) { return l.text.find(want) != std::string::npos; });
    std::string last = lines.empty() ? "no log lines" : fmt::format("{} lines, the last {}", lines.size(), Quoted(lines.back().text));
    return {found, fmt::format("a log line with {}", Quoted(want)), found ? "it" : last};
  };
}

}  // namespace

// Each command is registered in two stages. The outer function gets the words while the script is
// being checked and throws if they are wrong; the step it returns runs later, in script order.
// What depends on the game, such as positions, types and screen size, must be read in the step,
// and the step captures values because the outer function has returned by then.
void AddStandardCommands(ScenarioCommands& c) {
  // ---- set-up
  c.Add("screen", "screen W H", [](const Args& a) -> Step {
    a.Expect(2, 2);
    long long w = a.Integer(0, "W"), h = a.Integer(1, "H");
    // The range is checked on the wide integers, so the casts to int below cannot lose anything.
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
      throw ScenarioError("a screen size from 1 to 16384 pixels a side", fmt::format("{}x{}", w, h));
    return [w, h](ScenarioRun& run) {
      run.Settings().screenWidth = static_cast<int>(w);
      run.Settings().screenHeight = static_cast<int>(h);
      // The settings serve the next boot; a game already running has to be resized as well.
      if (run.Running()) run.Host().Resize(static_cast<int>(w), static_cast<int>(h));
    };
  });
  c.Add("profile", "profile fresh", [](const Args& a) -> Step {
    a.Expect(1, 1);
    if (a[0] != "fresh") throw ScenarioError("profile fresh", Quoted(a[0]));
    return [](ScenarioRun& run) { run.FreshProfile(); };
  });
  c.Add("pref", "pref KEY JSON-VALUE", [](const Args& a) -> Step {
    a.Expect(2, 2);
    std::string key = a[0];
    nlohmann::json v = ScriptValue(a[1]);
    // A whole number too large for 64 bits parses as a float; written without a
    // point or exponent it is still meant as an int, and one that does not fit.
    if (v.is_number_float() && a[1].find_first_of(".eE") == std::string::npos)
      throw ScenarioError("a whole number that fits 32 bits", Quoted(a[1]));
    if (v.is_number_integer() && (v.get<long long>() < std::numeric_limits<int32_t>::min() ||
                                  v.get<long long>() > std::numeric_limits<int32_t>::max()))
      throw ScenarioError("a whole number that fits 32 bits", Quoted(a[1]));
    // A value above the signed 64-bit range wraps when read as long long: 18446744073709551615
    // reads as -1 and gets past the test above, so unsigned values are compared again as unsigned.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int32_t>::max()))
      throw ScenarioError("a whole number that fits 32 bits", Quoted(a[1]));
    if (!v.is_number() && !v.is_string()) throw ScenarioError("a number or a text", Quoted(a[1]));
    return [key, v](ScenarioRun& run) { SetPref(run.Prefs(), key, v); };
  });
  c.Add("clock", "clock 2026-12-23T10:00", [](const Args& a) -> Step {
    a.Expect(1, 2);
    // The date and the time may be one word or two, and are read back as one text.
    std::string text = a.Rest(0);
    auto at = LocalDateTime::Parse(text);
    if (!at) throw ScenarioError("a date and time like 2026-12-23T10:00", Quoted(text));
    LocalDateTime when = *at;
    return [when](ScenarioRun& run) {
      run.Settings().clock = when;
      // A running clock is set together with the engine's present unscaled time; the setting above
      // would reach just the next boot.
      if (run.Running()) run.GameEngine().GetClock().Set(when, run.GameEngine().GetTime().unscaledTime);
    };
  });
  c.Add("url", "url URL", [](const Args& a) -> Step {
    a.Expect(1, 1);
    std::string url = a[0];
    // This changes the launch settings alone, so a game already running does not see it.
    return [url](ScenarioRun& run) { run.Settings().url = url; };
  });
  c.Add("remote", "remote KEY JSON-VALUE", [](const Args& a) -> Step {
    a.Expect(2, 2);
    std::string key = a[0];
    nlohmann::json v = ScriptValue(a[1]);
    // Unlike pref, this takes any JSON kind, including booleans and objects. It replaces one key
    // and leaves the rest of the configuration as it was.
    return [key, v](ScenarioRun& run) { run.Settings().remoteConfig[key] = v; };
  });
  c.Add("scene", "scene PATH", [](const Args& a) -> Step {
    a.Expect(1, 1);
    std::string path = a[0];
    // The same command does two things: with no game it chooses the scene for later boots, and
    // with one running it adds the scene's contents to the game and leaves that choice unchanged.
    return [path](ScenarioRun& run) {
      if (!run.Running()) {
        run.Settings().scene = path;
        return;
      }
      try {
        run.GameEngine().GetResources().Instantiate(path);
      } catch (const LoadError& e) {
        throw ScenarioError(fmt::format("the scene {} to load", path), e.what());
      }
    };
  });

  // ---- the game's life
  c.Add("boot", "boot", [](const Args& a) -> Step {
    a.Expect(0, 0);
    return [](ScenarioRun& run) { run.Boot(); };
  });
  c.Add("quit", "quit", [](const Args& a) -> Step {
    a.Expect(0, 0);
    return [](ScenarioRun& run) { run.Quit(); };
  });
  c.Add("kill", "kill", [](const Args& a) -> Step {
    a.Expect(0, 0);
    return [](ScenarioRun& run) { run.Kill(); };
  });
  c.Add("wait", "wait SECONDS | wait Nf", [](const Args& a) -> Step {
    a.Expect(1, 1);
    auto frames = Duration(a, 0);
    return [frames](ScenarioRun& run) {
      run.GameEngine();  // waiting needs a running game
      run.Frames(frames(run));
    };
  });

  // ---- the pointer, in reference-canvas units
  c.Add("press", "press X Y", [](const Args& a) -> Step {
    a.Expect(2, 2);
    glm::vec2 p = CanvasPoint(a, 0);
    // The point is converted when the line runs, because an earlier screen command may have
    // changed the size.
    return [p](ScenarioRun& run) { run.PointerPress(run.CanvasToScreen(p)); };
  });
  c.Add("move", "move X Y [SECONDS]", [](const Args& a) -> Step {
    a.Expect(2, 3);
    glm::vec2 p = CanvasPoint(a, 0);
    // Without SECONDS the time is 0, for which FramesFor gives 0 frames; the step raises that to
    // one. The time can be out of range only when a third word was given, so reading a[2] for the
    // message is valid.
    double s = a.Count() == 3 ? a.Number(2, "SECONDS") : 0.0;
    if (s < 0) throw ScenarioError("SECONDS of 0 or more", Quoted(a[2]));
    if (s > 100'000) throw ScenarioError("seconds from 0 to 100000", Quoted(a[2]));
    return [p, s](ScenarioRun& run) { run.PointerMove(run.CanvasToScreen(p), std::max(1, run.FramesFor(s))); };
  });
  c.Add("release", "release", [](const Args& a) -> Step {
    a.Expect(0, 0);
    return [](ScenarioRun& run) { run.PointerRelease(); };
  });
  // A key pressed and let go, as on a keyboard (Escape, Back, Space, Return, M, P, S, F11).
  c.Add("key", "key NAME", [](const Args& a) -> Step {
    a.Expect(1, 1);
    static constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"Escape", Key::Escape}, {"Back", Key::Back}, {"Space", Key::Space}, {"Return", Key::Return},
        {"M", Key::M},           {"P", Key::P},       {"S", Key::S},         {"F11", Key::F11}};
    // Compares the names in the table with the word exactly, so "escape" is refused.
    const auto* found = std::ranges::find(kKeys, std::string_view(a[0]), &std::pair<std::string_view, Key>::first);
    if (found == std::end(kKeys)) throw ScenarioError("a key Escape, Back, Space, Return, M, P, S or F11", Quoted(a[0]));
    const Key key = found->second;
    return [key](ScenarioRun& run) {
      // Down and up are sent in separate frames, so the game gets a full frame with the key held.
      // Input is fetched again for the second call.
      run.GameInput().InjectKey(key, true);
      run.Frames(1);
      if (!run.Running()) return;  // the key ended the game (the back key on the home screen)
      run.GameInput().InjectKey(key, false);
      run.Frames(1);
    };
  });
  c.Add("press-on", "press-on NAME|tag:TAG", [](const Args& a) -> Step {
    a.Expect(1, 1);
    std::string name = a[0];
    // The position is taken when the line runs, so the press lands where the object is at that
    // moment.
    return [name](ScenarioRun& run) { run.PointerPress(RequireScreenPosition(run, RequireTarget(run, name), name)); };
  });
  c.Add("move-to", "move-to NAME|tag:TAG [SECONDS]", [](const Args& a) -> Step {
    a.Expect(1, 2);
    std::string name = a[0];
    double s = a.Count() == 2 ? a.Number(1, "SECONDS") : 0.0;
    if (s < 0) throw ScenarioError("SECONDS of 0 or more", Quoted(a[1]));
    if (s > 100'000) throw ScenarioError("seconds from 0 to 100000", Quoted(a[1]));
    return [name, s](ScenarioRun& run) {
      // The target's position is read once, before the first frame; if the object moves meanwhile,
      // the pointer still ends at the earlier place.
      glm::vec2 to = RequireScreenPosition(run, RequireTarget(run, name), name);
      run.PointerMove(to, std::max(1, run.FramesFor(s)));
    };
  });
  c.Add("click", "click TEXT | click /PATH", [](const Args& a) -> Step {
    a.Expect(1, -1);
    // The rest of the line is the label, so one with blanks needs no quotes. A leading slash makes
    // it a path, which can name an object that is not a button.
    std::string what = a.Rest(0);
    return [what](ScenarioRun& run) {
      GameObject* o = nullptr;
      if (what.starts_with('/')) {
        o = run.GameEngine().GetScene().Find(what);
        if (!o) throw ScenarioError(fmt::format("an active object at {}", what), "none");
      } else {
        o = run.FindButton(what);
        if (!o) throw ScenarioError(fmt::format("an active button labelled {}", Quoted(what)), "none");
      }
      // The click is sent as pointer input at the object's position, not as a call to the button.
      // Press and release run a frame each.
      glm::vec2 p = RequireScreenPosition(run, *o, what);
      run.PointerPress(p);
      run.PointerRelease();
    };
  });

  // ---- calls and checks
  c.Add("call", "call Type.Method [ARG]", [](const Args& a) -> Step {
    a.Expect(1, -1);
    auto [type, method] = SplitMember(a, 0, "method");
    std::string arg = a.Rest(1);
    return [type, method, arg](ScenarioRun& run) {
      Component& comp = RequireActiveComponent(run, type);
      const MethodInfo* m = comp.Type().FindMethod(method);
      if (!m) {
        // The error lists the methods of the component's type, so a misspelled name can be
        // corrected from the message.
        std::string names;
        for (const MethodInfo& mi : comp.Type().methods) names += (names.empty() ? "" : ", ") + mi.name;
        throw ScenarioError(fmt::format("a method {}.{}", type, method), names.empty() ? "none callable" : "only " + names);
      }
      try {
        m->call(comp, arg);
      } catch (const FieldError& e) {
        // Just an argument the method cannot take is reworded here; other exceptions go on to the
        // run, which reports them against the line.
        throw ScenarioError(fmt::format("an argument that {}.{} takes", type, method), e.what());
      }
    };
  });
  c.Add("expect", "expect EXPECTATION...", [](const Args& a) -> Step {
    // The expectation is prepared together with its line, so an unknown name or a bad operand is
    // reported before anything runs.
    Check check = a.Commands().PrepareExpectation(a.Words());
    return [check](ScenarioRun& run) {
      CheckResult r = check(run);
      if (!r.ok) throw ScenarioError(r.expected, r.found);
    };
  });
  c.Add("await", "await SECONDS EXPECTATION...", [](const Args& a) -> Step {
    a.Expect(2, -1);
    double s = a.Number(0, "SECONDS");
    if (s < 0 || s > 100'000) throw ScenarioError("seconds from 0 to 100000", Quoted(a[0]));
    Check check = a.Commands().PrepareExpectation(a.From(1));
    return [check, s](ScenarioRun& run) {
      int frames = run.FramesFor(s);
      // The first check comes before any frame, so a condition that already holds costs no time
      // and "await 0" acts like expect. For 2 s at 1/60 s, up to 120 frames follow with a check
      // after each. A check that throws, instead of returning a failed result, ends the wait at
      // once.
      CheckResult r = check(run);
      for (int i = 0; i < frames && !r.ok && run.Running(); ++i) {
        run.Frames(1);
        // If that frame ended the game, the last result is kept for the message, because the
        // checks that need a game would throw.
        if (run.Running()) r = check(run);
      }
      if (!r.ok) throw ScenarioError(fmt::format("{} within {} s", r.expected, s), r.found);
    };
  });
  c.Add("screenshot", "screenshot FILE.png", [](const Args& a) -> Step {
    a.Expect(1, 1);
    std::string file = a[0];
    std::string lower = file;
    // tolower is undefined for negative values, hence the unsigned char. The lowered copy serves
    // the ending test, so "A.PNG" is accepted and keeps its spelling; four characters would be
    // ".png" with no name.
    std::ranges::transform(lower, lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (!lower.ends_with(".png") || lower.size() == 4) throw ScenarioError("a file name ending in .png", Quoted(file));
    return [file](ScenarioRun& run) {
      // Called for its exception: without a running game the line fails here, before a folder is
      // created.
      run.GameEngine();
      std::error_code ec;
      std::filesystem::path parent = std::filesystem::path(file).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent, ec);
      std::string error = run.Host().Screenshot(file);
      if (!error.empty()) throw ScenarioError(fmt::format("a screenshot in {}", file), error);
    };
  });

  c.AddExpectation("active", "expect active NAME|tag:TAG", [](const Args& a) { return ExpectActive(a, true); });
  c.AddExpectation("inactive", "expect inactive NAME|tag:TAG", [](const Args& a) { return ExpectActive(a, false); });
  c.AddExpectation("screen", "expect screen Type", [](const Args& a) { return ExpectScreen(a, true); });
  c.AddExpectation("no-screen", "expect no-screen Type", [](const Args& a) { return ExpectScreen(a, false); });
  c.AddExpectation("value", "expect value Type.field [OP] VALUE", ExpectValue);
  c.AddExpectation("text", "expect text Type.field|NAME TEXT", ExpectText);
  c.AddExpectation("pref", "expect pref KEY VALUE", ExpectPref);
  c.AddExpectation("log", "expect log TEXT", ExpectLog);

  // World objects are placed through the camera.
  c.AddLocator([](ScenarioRun& run, GameObject& o) -> std::optional<glm::vec2> {
    return run.GameInput().WorldToScreen(o.GetTransform().Position());
  });
  // UI objects: their rectangle's centre, from UI world space (view pixels, y up).
  c.AddLocator([](ScenarioRun& run, GameObject& o) -> std::optional<glm::vec2> {
    auto* rt = o.GetComponent<RectTransform>();
    // No RectTransform means this is not a UI object, and returning nothing leaves it to the other
    // locators.
    if (!rt) return std::nullopt;
    glm::vec3 w = rt->WorldCenter();
    if (auto* ui = run.GameEngine().GetSystem<UiSystem>()) return ui->UiToScreen(glm::vec2(w));
    ScreenRect view = run.GameInput().CanvasRect();
    // Without a UI system the view is placed by hand and y is flipped, since screen y runs
    // downwards: in a view at y 0 and 720 high, a centre at 100 lands at 620.
    return glm::vec2(view.x + w.x, view.y + view.h - w.y);
  });
  c.AddButtonFinder(ButtonByLabel);
}

}  // namespace yoink
