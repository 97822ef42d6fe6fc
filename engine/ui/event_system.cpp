/*
 * Turns pointer events into handler calls. Inject passes each event to Down, Move or Up, which
 * raycast for the topmost graphic and collect the handlers on its object and ancestors. Down picks
 * the click and drag handlers, and they stay the targets until Up or until a drag takes over the
 * press. Handlers are held as refs and looked up again before each call, since an earlier call may
 * have destroyed or disabled them.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace yoink {

namespace {

// Visits parents before children and siblings in order, and each hit overwrites `best`, so the
// last one found, which is drawn on top, wins.
void RaycastTree(const GameObject& o, glm::vec2 p, Graphic*& best) {
  if (!o.ActiveSelf() || o.IsDestroyPending()) return;
  RectTransform* rt = nullptr;
  Graphic* g = nullptr;
  for (const auto& c : o.Components()) {
    if (c->IsDestroyPending()) continue;
    if (!rt) rt = dynamic_cast<RectTransform*>(c.get());
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && group->IsActiveAndEnabled() && !group->BlocksRaycasts())
      return;  // the pointer passes through this subtree
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && !g && gr->IsActiveAndEnabled() && gr->RaycastTarget()) g = gr;
  }
  // Outside a clipping rectangle the object's own graphic and its whole subtree are passed over.
  // Without clipping, children that stick out of their parent can still be hit.
  if (rt && rt->ClipsChildren() && !rt->ContainsWorldPoint(p)) return;
  if (g && rt && rt->ContainsWorldPoint(p)) best = g;
  for (const Transform* child : o.GetTransform().Children()) RaycastTree(child->Owner(), p, best);
}

}  // namespace

// Null once the component is gone, disabled or inactive, so such a handler hears nothing more, not
// even the exit or release it would be due.
PointerHandler* EventSystem::HandlerRef::Get() const {
  Component* c = component.Get();
  return c && c->IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

Graphic* EventSystem::Raycast(glm::vec2 p) const {
  UiSystem* ui = engine_.GetSystem<UiSystem>();
  if (!ui) return nullptr;
  // The hit tests read rectangles, so the layout must be up to date first.
  ui->UpdateLayout();
  std::vector<Canvas*> canvases = ui->SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Graphic* best = nullptr;
    RaycastTree((*it)->Object(), p, best);
    if (best) return best;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI() const {
  Input* in = engine_.GetSystem<Input>();
  UiSystem* ui = engine_.GetSystem<UiSystem>();
  // Asks Input directly because BeginFrame forwards moves only during a press, which leaves
  // position_ at an old place in between.
  if (in && ui && readInput) return Raycast(ui->ScreenToUi(in->PointerPosition())) != nullptr;
  return Raycast(position_) != nullptr;
}

void EventSystem::SetSelected(GameObject* obj) {
  GameObject* old = selected_.Get();
  if (old == obj) return;
  // Stored before the refresh so that both buttons evaluate against the new selection.
  selected_ = obj;
  for (GameObject* o : {old, obj})
    if (o)
      if (auto* b = o->GetComponent<Button>()) b->RefreshState(false);
}

std::vector<EventSystem::HandlerRef> EventSystem::HandlersAbove(GameObject* obj) const {
  std::vector<HandlerRef> out;
  for (GameObject* o = obj; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) out.push_back({Ref<Component>(c.get())});
  return out;
}

PointerData EventSystem::Data(glm::vec2 p) const { return {p, pressPosition_, p - lastPosition_}; }

void EventSystem::Guard(const char* what, const std::function<void()>& f) {
  // A handler that throws is logged by name of the step, and the rest of the event still runs.
  try {
    f();
  } catch (const std::exception& e) {
    engine_.GetLog().Error("UI {}: {}", what, e.what());
  }
}

void EventSystem::UpdateHover(GameObject* hit, const PointerData& d) {
  std::vector<HandlerRef> now = HandlersAbove(hit);
  auto contains = [](const std::vector<HandlerRef>& v, const HandlerRef& h) {
    return std::any_of(v.begin(), v.end(), [&](const HandlerRef& x) { return x.component == h.component; });
  };
  // hovered_ is replaced before any handler runs, and exits go out before enters. A handler in
  // both lists, such as a parent of two buttons the pointer moves between, hears nothing.
  std::vector<HandlerRef> old = std::move(hovered_);
  hovered_ = now;
  for (const HandlerRef& h : old)
    if (!contains(now, h))
      if (PointerHandler* ph = h.Get()) Guard("pointer exit", [&] { ph->OnPointerExit(d); });
  for (const HandlerRef& h : now)
    if (!contains(old, h))
      if (PointerHandler* ph = h.Get()) Guard("pointer enter", [&] { ph->OnPointerEnter(d); });
}

void EventSystem::Inject(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEventKind::Down: Down(e.position); break;
    case PointerEventKind::Move: Move(e.position); break;
    case PointerEventKind::Up: Up(e.position); break;
  }
  // Updated after the handlers, so that Data can measure the step: from x 100 to 112 the delta is
  // 12. Down sets it beforehand, so a press has a delta of zero.
  lastPosition_ = e.position;
}

void EventSystem::Down(glm::vec2 p) {
  // The old press is released at its last known position first, or its handler would never hear
  // OnPointerUp.
  if (held_) Up(position_);  // a press we never saw end
  position_ = pressPosition_ = lastPosition_ = p;
  held_ = true;
  dragging_ = false;
  Graphic* hit = Raycast(p);
  GameObject* obj = hit ? &hit->Object() : nullptr;
  PointerData d = Data(p);
  UpdateHover(obj, d);
  press_ = {};
  drag_ = {};
  for (const HandlerRef& h : HandlersAbove(obj)) {
    PointerHandler* ph = h.Get();
    if (!ph) continue;
    // Nearest first, so each role goes to the innermost handler that wants it, and the two may
    // differ: a button inside a scroll view takes the press, the view the drag.
    if (!press_.component && ph->WantsClicks()) press_ = h;
    if (!drag_.component && ph->WantsDrags()) drag_ = h;
  }
  // Only a button that can be used takes the selection.
  auto* pressedButton = dynamic_cast<Button*>(press_.component.Get());
  SetSelected(pressedButton && pressedButton->IsInteractable() ? &pressedButton->Object() : nullptr);
  eligibleForClick_ = true;
  if (PointerHandler* ph = drag_.Get()) Guard("press", [&] { ph->OnInitializePotentialDrag(d); });
  if (PointerHandler* ph = press_.Get()) Guard("press", [&] { ph->OnPointerDown(d); });
}

void EventSystem::Move(glm::vec2 p) {
  position_ = p;
  PointerData d = Data(p);
  if (!held_) {
    Graphic* hit = Raycast(p);
    UpdateHover(hit ? &hit->Object() : nullptr, d);
    return;
  }
  // Measured from the press, not from the last move, so slow steps add up: from (100, 100), a move
  // to (106, 108) is 10 pixels and starts a drag at the default threshold.
  if (!dragging_ && drag_.Get() && glm::length(p - pressPosition_) >= dragThreshold) {
    dragging_ = true;
    if (PointerHandler* ph = drag_.Get()) Guard("drag", [&] { ph->OnBeginDrag(d); });
    // The pressed handler is released without a click when another one takes the drag. A handler
    // that has both roles keeps its press and can still be clicked on release.
    if (press_.component && press_.component != drag_.component) {
      if (PointerHandler* ph = press_.Get()) Guard("release", [&] { ph->OnPointerUp(d); });
      press_ = {};
      eligibleForClick_ = false;
    }
  }
  // The event that starts a drag also sends the first OnDrag. Hover stays as it was while the drag
  // lasts.
  if (dragging_) {
    if (PointerHandler* ph = drag_.Get()) Guard("drag", [&] { ph->OnDrag(d); });
  } else {
    Graphic* hit = Raycast(p);
    UpdateHover(hit ? &hit->Object() : nullptr, d);
  }
}

void EventSystem::Up(glm::vec2 p) {
  if (!held_) return;
  position_ = p;
  PointerData d = Data(p);
  Graphic* hit = Raycast(p);
  HandlerRef under;
  for (const HandlerRef& h : HandlersAbove(hit ? &hit->Object() : nullptr))
    if (PointerHandler* ph = h.Get(); ph && ph->WantsClicks()) {
      under = h;
      break;
    }
  HandlerRef press = press_, drag = drag_;
  // A click needs the nearest click handler under the release to be the pressed one, so sliding
  // off a button and back still clicks if no drag took over.
  bool wasDragging = dragging_, click = eligibleForClick_ && press.component && under.component == press.component;
  // The press state is cleared before the handlers run, so one that injects a new event starts
  // from a finished press.
  held_ = false;
  dragging_ = false;
  press_ = {};
  drag_ = {};
  if (PointerHandler* ph = press.Get()) Guard("release", [&] { ph->OnPointerUp(d); });
  if (click)
    if (PointerHandler* ph = press.Get()) Guard("click", [&] { ph->OnPointerClick(d); });
  if (wasDragging)
    if (PointerHandler* ph = drag.Get()) Guard("drag end", [&] { ph->OnEndDrag(d); });
  UpdateHover(nullptr, d);  // a lifted finger is over nothing
}

void EventSystem::BeginFrame() {
  if (!readInput) return;
  Input* in = engine_.GetSystem<Input>();
  UiSystem* ui = engine_.GetSystem<UiSystem>();
  if (!in || !ui) return;
  glm::vec2 p = ui->ScreenToUi(in->PointerPosition());
  if (in->PointerDown()) Inject({PointerEventKind::Down, p});
  else if (in->PointerHeld() && held_ && p != position_) Inject({PointerEventKind::Move, p});
  // Not an else: a tap that starts and ends within one frame sends both Down and Up.
  if (in->PointerUp() && held_) Inject({PointerEventKind::Up, p});
}

}  // namespace yoink
