// Scene-bound button calls: loaded from JSON, resolved by reflection, checked at
// load time, kept through cloning, and fired by a real click.

#include "engine/resources/resources.h"
#include "tests/engine/ui/ui_test_util.h"

namespace yoink {
namespace {

// The receiver of the bound calls. It only records: plays counts the calls without an argument,
// and levels keeps each int argument in the order it arrived, so a test can read back what a click
// did.
class HomeScreen : public Component {
  YOINK_COMPONENT(HomeScreen)
 public:
  int plays = 0;
  std::vector<int> levels;
  static void Describe(TypeBuilder<HomeScreen>& t) {
    // Calls in the JSON find their method by these strings, so they must match the names used in
    // the tests. One method takes nothing and one takes an int, which covers both forms of call.
    t.Method("OnClickPlay", &HomeScreen::OnClickPlay).Method("OnClickLevel", &HomeScreen::OnClickLevel);
  }
  void OnClickPlay() { ++plays; }
  void OnClickLevel(int id) { levels.push_back(id); }
};

struct UiEventBinding : uitest::UiFixture {
  // The engine already exists here because the base class is built first. The type must be
  // registered before any Load, since the JSON refers to it by name.
  UiEventBinding() { engine.Components().Register<HomeScreen>(); }
  GameObject* Load(const std::string& text) {
    return engine.GetResources().InstantiateJson(Resources::ParseJson(text, "home.json"), "home.json", canvasObj);
  }
  // A screen with a Play button whose click calls `calls`.
  static std::string Screen(const std::string& calls) {
    // The text of the calls is pasted in unquoted, so it must be a JSON value itself; a wrong
    // shape, such as an object, reaches the loader unchanged. Home stretches over the canvas, and
    // the taps at its centre rely on Play covering that point.
    return R"({ "name": "Home", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                               { "type": "HomeScreen" } ],
      "children": [ { "name": "Play", "components": [
          { "type": "RectTransform", "sizeDelta": [300, 120] },
          { "type": "Image", "color": "#F28C38" },
          { "type": "Button", "onClick": )" + calls + R"( } ] } ] })";
  }
};

TEST_F(UiEventBinding, ClickCallsTheBoundMethodsInOrder) {
  // The target "/" is the root of the loaded tree, here Home, although the button sits on its
  // child Play. Arguments are written as text, and "12" arrives as the int 12.
  GameObject* home = Load(Screen(R"([ { "target": "/", "component": "HomeScreen", "method": "OnClickPlay" },
                                      { "target": "/", "component": "HomeScreen", "method": "OnClickLevel", "argument": "12" } ])"));
  auto* screen = home->GetComponent<HomeScreen>();
  Frames(1);
  Tap({540, 960});
  EXPECT_EQ(screen->plays, 1);
  EXPECT_EQ(screen->levels, std::vector<int>{12});
}

TEST_F(UiEventBinding, BadCallsAreLoadErrorsNamingTheProblem) {
  struct Case {
    const char* calls;
    const char* fragment;
  };
  // Each case spoils one thing, and its fragment is searched for within the message, so the
  // wording around it is free to change.
  const Case cases[] = {
      {R"([ { "target": "/", "component": "HomeScreen", "method": "OnClickPlai" } ])", "HomeScreen has no method \"OnClickPlai\""},
      {R"([ { "target": "/", "component": "HomeScren", "method": "OnClickPlay" } ])", "unknown component \"HomeScren\""},
      {R"([ { "target": "./", "component": "HomeScreen", "method": "OnClickPlay" } ])", "object \"./\" has no HomeScreen"},
      {R"([ { "target": "/Nowhere", "component": "HomeScreen", "method": "OnClickPlay" } ])", "points at no object"},
      {R"([ { "target": "/", "component": "HomeScreen" } ])", "a call needs \"method\""},
      {R"([ { "target": "/", "component": "HomeScreen", "method": "OnClickPlay", "when": 1 } ])", "unknown key \"when\""},
      {R"({ "target": "/" })", "expected an array of calls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    // Counted afresh for each case, so leftovers show up under the case that made them.
    size_t before = engine.GetScene().ObjectCount();
    try {
      Load(Screen(c.calls));
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.File(), "home.json");
      // Object path from the root, then component, then field; the same for all cases because the
      // fault is always in that one field.
      EXPECT_EQ(e.Where(), "Home/Play.Button.onClick");
      EXPECT_NE(e.Problem().find(c.fragment), std::string::npos) << e.Problem();
    }
    EXPECT_EQ(engine.GetScene().ObjectCount(), before);  // nothing half-built is left
  }
}

TEST_F(UiEventBinding, ClonesCallTheirOwnCopy) {
  GameObject* home = Load(Screen(R"([ { "target": "/", "component": "HomeScreen", "method": "OnClickPlay" } ])"));
  GameObject* copy = engine.GetScene().Instantiate(*home, canvasObj);
  // Both copies lie in the same place, so the original is switched off to let the tap reach the
  // clone's button. A call still bound to the original would raise the wrong counter.
  home->SetActive(false);
  Frames(1);
  Tap({540, 960});
  EXPECT_EQ(copy->GetComponent<HomeScreen>()->plays, 1);
  EXPECT_EQ(home->GetComponent<HomeScreen>()->plays, 0);
}

TEST_F(UiEventBinding, SavedCallsLoadBackTheSame) {
  GameObject* home = Load(Screen(R"([ { "target": "/", "component": "HomeScreen", "method": "OnClickLevel", "argument": "3" } ])"));
  nlohmann::json saved = Resources::Save(*home);
  // These indices follow the order in Screen: Play is the first child, and Button comes after
  // RectTransform and Image.
  nlohmann::json calls = saved["children"][0]["components"][2]["onClick"];
  EXPECT_EQ(calls, nlohmann::json::parse(R"([ { "target": "/", "component": "HomeScreen", "method": "OnClickLevel", "argument": "3" } ])"));
}

TEST_F(UiEventBinding, AThrowingCallIsLoggedAndTheRestStillRun) {
  Button* b = MakeButton(canvasObj, "Odd", {0, 0});
  auto* screen = canvasObj->AddComponent<HomeScreen>();
  // Pushed straight into the list with an object pointer as target, this call skips the loader's
  // checks and fails only when clicked. It goes first so that the count of plays proves the next
  // call still ran.
  b->onClick.calls.push_back({canvasObj, "HomeScreen", "OnClickLevel", "not a number"});
  b->onClick.calls.push_back({canvasObj, "HomeScreen", "OnClickPlay", ""});
  LogCapture log(engine.GetLog());
  Tap({540, 960});
  EXPECT_EQ(screen->plays, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "HomeScreen.OnClickLevel"));
}

}  // namespace
}  // namespace yoink
