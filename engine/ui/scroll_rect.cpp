/*
 * Scrolls a content rectangle behind a view by dragging, by inertia or spring, and from code. Both
 * rectangles are kept as bounds in the view's local space; UpdateBounds must refresh them after
 * any move or layout and before CalculateOffset or a normalized position is worked out. Dragging
 * sets the content's anchored position directly while LateUpdate measures the speed, which then
 * carries the content on after release. LateUpdate also reports changes through onValueChanged.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {

// Critically damped spring towards `target` (the elastic pull-back).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below from reaching zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), which stays between 0 and 1 even for a long frame.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step reached or passed the target: from 0 towards 10, a result of 10.3 becomes
  // 10 and the speed is dropped, so the spring does not swing.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

// How far the content follows a drag past its edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  // The result nears viewSize but does not reach it: with a view of 400, a pull of 100 gives about
  // 48 and a pull of 400 about 142.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Method("StopMovement", &ScrollRect::StopMovement);
}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

// Content size may depend on a layout still pending, so this runs before bounds are measured.
void ScrollRect::EnsureLayout() const {
  if (auto* ui = GetEngine().GetSystem<UiSystem>()) ui->UpdateLayout();
}

// Uses the view's space because the content itself moves during a drag.
glm::vec2 ScrollRect::ViewLocal(glm::vec2 p) const {
  RectTransform* view = ViewRect();
  if (!view) return p;
  glm::vec3 l = view->GetTransform().InverseTransformPoint({p.x, p.y, 0.0f});
  return {l.x, l.y};
}

void ScrollRect::UpdateBounds() const {
  RectTransform* view = ViewRect();
  if (!view) {
    viewBounds_ = contentBounds_ = {};
    return;
  }
  const UiRect& vr = view->Rect();
  viewBounds_ = {vr.min, vr.Max()};
  RectTransform* c = content.Get();
  if (!c) {
    contentBounds_ = {};
    return;
  }
  glm::mat4 toView = view->GetTransform().WorldToLocal();
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  // A box around all four corners also covers content that is rotated or scaled.
  for (const glm::vec3& w : c->WorldCorners()) {
    glm::vec4 l = toView * glm::vec4(w, 1.0f);
    lo = glm::min(lo, glm::vec2(l));
    hi = glm::max(hi, glm::vec2(l));
  }
  // Content smaller than the view counts as the view's size, placed by its pivot.
  glm::vec2 excess = viewBounds_.Size() - (hi - lo);
  glm::vec2 pivot = c->Pivot();
  for (int i = 0; i < 2; ++i)
    if (excess[i] > 0) {
      // A content 100 high in a view of 300 with pivot y 1 grows by 200 downwards only, so it
      // rests against the top.
      lo[i] -= excess[i] * pivot[i];
      hi[i] += excess[i] * (1.0f - pivot[i]);
    }
  contentBounds_ = {lo, hi};
}

// Returns the shift that would close the gap left at an edge after moving the content by delta, or
// zero if the view stays covered. With view 0 to 300 and content 0 to 800, a delta of 50 gives -50
// and a delta of -520 gives 20. UpdateBounds makes the content at least as large as the view, so a
// gap opens at one end per axis.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  glm::vec2 lo = contentBounds_.min + delta, hi = contentBounds_.max + delta;
  if (horizontal) {
    float minOffset = viewBounds_.min.x - lo.x, maxOffset = viewBounds_.max.x - hi.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    float minOffset = viewBounds_.min.y - lo.y, maxOffset = viewBounds_.max.y - hi.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 cur = c->AnchoredPosition();
  // An axis that is switched off keeps its present position, whatever the caller computed.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  EnsureLayout();
  UpdateBounds();
  glm::vec2 out(0.0f);
  for (int i = 0; i < 2; ++i) {
    float hidden = contentBounds_.Size()[i] - viewBounds_.Size()[i];
    // With nothing to scroll there is no range to divide by, so the answer is just 0 or 1.
    if (hidden <= 0.001f)
      out[i] = viewBounds_.min[i] > contentBounds_.min[i] + 0.001f ? 1.0f : 0.0f;
    else
      out[i] = (viewBounds_.min[i] - contentBounds_.min[i]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.Get();
  // A NaN or infinite value would spoil the content's position for good, so it is ignored.
  if (!c || !std::isfinite(value)) return;
  EnsureLayout();
  UpdateBounds();
  float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
  // 0 lines up the left or bottom edges, 1 the right or top. With 500 hidden and the view's edge
  // at 0, a value of 0.25 puts the content's edge at -125. Values beyond 0 to 1 are not clamped
  // here.
  float contentMin = viewBounds_.min[axis] - value * hidden;
  glm::vec2 pos = c->AnchoredPosition();
  float target = pos[axis] + contentMin - contentBounds_.min[axis];
  if (std::fabs(pos[axis] - target) > 0.01f) {
    pos[axis] = target;
    c->SetAnchoredPosition(pos);
    // Leftover speed would carry the content away from the place just set.
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
  SetNormalizedAxis(v.x, 0);
  SetNormalizedAxis(v.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

void ScrollRect::CenterOn(const RectTransform& child) {
  RectTransform* view = ViewRect();
  RectTransform* self = GetComponent<RectTransform>();
  if (!content || !view || !self) return;
  EnsureLayout();
  const Transform& st = self->GetTransform();
  glm::vec3 item = st.InverseTransformPoint(child.WorldCenter());
  glm::vec3 centre = st.InverseTransformPoint(view->WorldCenter());
  // How far the content must move for the child's centre to meet the view's.
  glm::vec2 diff(centre.x - item.x, centre.y - item.y);
  if (!horizontal) diff.x = 0;
  if (!vertical) diff.y = 0;
  glm::vec2 normalized = NormalizedPosition();  // also brings the bounds up to date
  glm::vec2 hidden = contentBounds_.Size() - viewBounds_.Size();
  // Content moves against the normalized value: a child 100 right of centre has diff -100, which
  // with 500 hidden adds 0.2.
  for (int i = 0; i < 2; ++i)
    if (hidden[i] > 0.001f) normalized[i] -= diff[i] / hidden[i];
  // A child near the end of the content is brought only as close to the centre as the edges allow.
  if (movementType != MovementType::Unrestricted) normalized = glm::clamp(normalized, glm::vec2(0.0f), glm::vec2(1.0f));
  SetNormalizedPosition(normalized);
}

void ScrollRect::OnInitializePotentialDrag(const PointerData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(const PointerData& e) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  // Both starting points are kept, so OnDrag works from the whole distance and small errors don't
  // pile up.
  pointerStartLocal_ = ViewLocal(e.position);
  contentStartPosition_ = c->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerData& e) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return;
  UpdateBounds();
  glm::vec2 pos = contentStartPosition_ + (ViewLocal(e.position) - pointerStartLocal_);
  // The bounds describe the content where it is now, so the delta is taken from its current
  // position, not from the drag's start.
  glm::vec2 offset = CalculateOffset(pos - c->AnchoredPosition());
  pos += offset;
  // pos now sits at the edge; elastic movement gives back part of the pull. In a view of 400,
  // dragging 100 too far gives offset -100 and leaves the content about 48 past the edge.
  if (movementType == MovementType::Elastic)
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0) pos[i] -= RubberDelta(offset[i], viewBounds_.Size()[i]);
  SetContentAnchoredPosition(pos);
}

// The measured velocity is kept, for LateUpdate to carry on with.
void ScrollRect::OnEndDrag(const PointerData&) { dragging_ = false; }

void ScrollRect::Awake() {
  // A swipe anywhere on the view scrolls it, also one that starts between the
  // items or in the margins: with no graphic of its own the view would be
  // passed over there, so it gets an invisible one that takes the pointer.
  if (Object().GetComponent<Graphic>()) return;
  Image* area = Object().AddComponent<Image>();
  area->SetColor(Color::Clear());
}

void ScrollRect::OnEnable() {
  // The first LateUpdate after enabling has nothing to compare with, so it reports no change.
  hasPrev_ = false;
  if (RectTransform* v = ViewRect()) {
    v->AddClipRequest();
    // Remembers who received the request, so the same rectangle is released even if viewport has
    // changed since.
    clipping_ = v;
  }
}

void ScrollRect::OnDisable() {
  if (RectTransform* v = clipping_.Get()) v->RemoveClipRequest();
  clipping_ = nullptr;
  dragging_ = false;
  StopMovement();
}

void ScrollRect::LateUpdate() {
  // Follows a viewport swapped while enabled, keeping one request for this scroll view on the
  // current one.
  if (RectTransform* v = ViewRect(); v != clipping_.Get()) {
    if (RectTransform* old = clipping_.Get()) old->RemoveClipRequest();
    if (v) v->AddClipRequest();
    clipping_ = v;
  }
  RectTransform* c = content.Get();
  if (!c) return;
  EnsureLayout();
  UpdateBounds();
  float dt = GetEngine().GetTime().unscaledDeltaTime;
  glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (!dragging_ && dt > 0 && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 pos = c->AnchoredPosition();
    for (int i = 0; i < 2; ++i) {
      if (movementType == MovementType::Elastic && offset[i] != 0) {
        float speed = velocity_[i];
        // The spring aims at the edge, which lies offset away from the present position.
        pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[i] = speed;
      } else if (inertia) {
        // The rate is what remains after one second, so the slowdown does not depend on frame
        // rate: at 0.25, half a second leaves half the speed. Speeds under 1 are cut to zero so
        // that the motion ends.
        velocity_[i] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
        pos[i] += velocity_[i] * dt;
      } else {
        velocity_[i] = 0;
      }
    }
    // The bounds still describe the content before this step, so the whole step is passed and any
    // overshoot is taken back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->AnchoredPosition());
    SetContentAnchoredPosition(pos);
  }
  glm::vec2 now = c->AnchoredPosition();
  if (dragging_ && inertia && dt > 0) {
    glm::vec2 measured = (now - prevPosition_) / dt;
    // Blends over several frames to even out jerky pointer input: a frame of 0.02 seconds counts
    // for 20 percent, one of 0.1 or more replaces the old speed.
    velocity_ = glm::mix(velocity_, measured, std::min(dt * 10.0f, 1.0f));
  }
  bool changed = hasPrev_ && (now != prevPosition_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_));
  // Stored after the velocity and change checks that need the old values, and before the callback,
  // so a listener that scrolls is noticed in the next frame.
  prevPosition_ = now;
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
  if (changed) onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace yoink
