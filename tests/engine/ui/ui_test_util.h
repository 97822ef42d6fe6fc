#pragma once
// A headless engine with the UI installed and one root canvas, plus helpers to
// build widgets and to drive the pointer through the event system.

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace yoink::uitest {

inline EngineOptions Quiet() {
  EngineOptions o;
  o.logToStderr = false;
  return o;
}

struct UiWorld {
  Engine engine{Quiet()};
  UiSystem& ui = InstallUi(engine);
  EventSystem& events = *engine.GetSystem<EventSystem>();
  GameObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;

  explicit UiWorld(glm::vec2 screen = {1080, 1920}, float match = 0.0f) {
    ui.SetScreenSize(screen);
    canvasObj = CreateUiObject(engine.GetScene(), "Canvas", nullptr);
    scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = match;
    canvas = canvasObj->AddComponent<Canvas>();
    ui.UpdateLayout();
  }

  // A child with a RectTransform: anchors, pivot, anchored position, size delta.
  RectTransform* Rect(GameObject* parent, const char* name, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                      glm::vec2 pos, glm::vec2 size) {
    GameObject* o = CreateUiObject(engine.GetScene(), name, parent);
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors(aMin, aMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
  }
  // A centred 200x100 button with an image at `pos` from the parent's centre.
  Button* MakeButton(GameObject* parent, const char* name, glm::vec2 pos) {
    RectTransform* rt = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 100});
    rt->Object().AddComponent<Image>();
    auto* b = rt->Object().AddComponent<Button>();
    ColorBlock c = b->Colors();
    c.fadeDuration = 0;  // states read at once
    b->SetColors(c);
    return b;
  }

  // The centre of a rectangle in UI world space.
  static glm::vec2 Centre(const RectTransform& rt) { return glm::vec2(rt.WorldCenter()); }
  void Press(glm::vec2 p) { events.Inject({PointerEventKind::Down, p}); }
  void MoveTo(glm::vec2 p) { events.Inject({PointerEventKind::Move, p}); }
  void Release(glm::vec2 p) { events.Inject({PointerEventKind::Up, p}); }
  void Tap(glm::vec2 p) {
    Press(p);
    Release(p);
  }
  // Steps frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
  }
};

struct UiFixture : ::testing::Test, UiWorld {};

}  // namespace yoink::uitest
