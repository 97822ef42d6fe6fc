/*
 * Works out a UI object's rectangle from its anchors, pivot and parent rectangle, and writes the
 * resulting x and y to its Transform. Refresh is the centre: it updates the ancestors first, then
 * recomputes if this object is dirty or the parent's version has moved on. Setters store a value
 * and call Touch, which refreshes at once. The last written position is remembered, so that a move
 * made from outside can be folded into anchoredPosition_ before it is overwritten.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_system.h"

namespace yoink {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
}

void RectTransform::Awake() { ui_ = GetEngine().GetSystem<UiSystem>(); }

void RectTransform::OnEnable() {
  dirty_ = true;
  TellParentLayout();
}

void RectTransform::OnDisable() { TellParentLayout(); }

// Switching a child on or off leaves the parent's child count as it was, so the group has to be
// told.
void RectTransform::TellParentLayout() const {
  const Transform* pt = GetTransform().Parent();
  if (!pt) return;
  if (auto* group = pt->Owner().GetComponent<LayoutGroup>()) group->SetDirty();
}

RectTransform* RectTransform::ParentRect() const {
  const Transform* pt = GetTransform().Parent();
  RectTransform* p = parentRect_.Get();
  // Looks again when the parent changed or no rectangle is cached, so a RectTransform added to the
  // parent later is found. A new parent also makes this rectangle dirty.
  if (pt != parentTransformSeen_ || (pt && !p)) {
    RectTransform* found = pt ? pt->Owner().GetComponent<RectTransform>() : nullptr;
    if (found != p || pt != parentTransformSeen_) dirty_ = true;
    parentRect_ = found;
    parentTransformSeen_ = pt;
    p = found;
  }
  return p;
}

// If (50, 20) was written and a tween has since set (60, 20), anchoredPosition_ gains 10 in x.
// Nothing is marked dirty, as the rectangle is relative to the pivot and the Transform is already
// in place.
void RectTransform::AdoptExternalMove() const {
  // Before the first write there is no position of our own to compare with.
  if (!wrote_) return;
  const glm::vec3& local = GetTransform().LocalPosition();
  glm::vec2 now(local.x, local.y);
  if (now == written_) return;
  anchoredPosition_ += now - written_;
  // Without this the same move would be added again on the next call.
  written_ = now;
}

void RectTransform::Refresh() const {
  RectTransform* p = ParentRect();
  if (p) {
    // The parent must be current before its version and rectangle are read below.
    p->Refresh();
    AdoptExternalMove();
  }
  if (!dirty_ && (!p || p->rectVersion_ == parentVersionSeen_)) return;

  glm::vec2 size = sizeDelta_;
  if (p) {
    const UiRect& pr = p->rect_;
    glm::vec2 aMin = pr.min + anchorMin_ * pr.size;
    glm::vec2 aMax = pr.min + anchorMax_ * pr.size;
    // On one axis, with a parent from -200 to 200, anchors 0.25 and 0.75, size delta -20, pivot
    // 0.5 and anchored position 5: the anchor box runs from -100 to 100, the size is 180 and the
    // position 5.
    size = aMax - aMin + sizeDelta_;
    glm::vec2 pos = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
    Transform& t = Object().GetTransform();
    const glm::vec3& local = t.LocalPosition();
    if (local.x != pos.x || local.y != pos.y) t.SetLocalPosition({pos.x, pos.y, local.z});
    wrote_ = true;
    written_ = pos;
    parentVersionSeen_ = p->rectVersion_;
  } else {
    parentVersionSeen_ = 0;
  }
  UiRect r{-pivot_ * size, size};
  dirty_ = false;
  // A pure move leaves the version alone, because children are placed relative to this rectangle
  // and their local positions still hold.
  if (r != rect_) {
    rect_ = r;
    ++rectVersion_;
    if (ui_ && GetTransform().ChildCount() > 0) ui_->QueueChildren(this);
  }
}

const UiRect& RectTransform::Rect() const {
  Refresh();
  return rect_;
}

uint32_t RectTransform::RectVersion() const {
  Refresh();
  return rectVersion_;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  // Takes in a tween's latest move, so callers don't read an outdated offset.
  if (ParentRect()) AdoptExternalMove();
  return anchoredPosition_;
}

void RectTransform::Touch() {
  dirty_ = true;
  Refresh();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Touch();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Touch();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Touch();
}
void RectTransform::SetPivot(glm::vec2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  Touch();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  // Must come before the assignment: otherwise Refresh would add the outside move on top of the
  // new value.
  if (ParentRect()) AdoptExternalMove();
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Touch();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Touch();
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower-left corner and leaves OffsetMax where it is. With pivot 0.5, raising offsetMin
// by 10 cuts the size delta by 10 and shifts the position by 5. The old offsets must be read
// before sizeDelta_ changes.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  glm::vec2 delta = v - OffsetMin();
  glm::vec2 pos = AnchoredPosition() + delta * (glm::vec2(1.0f) - pivot_);
  sizeDelta_ -= delta;
  anchoredPosition_ = pos;
  Touch();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 delta = v - OffsetMax();
  glm::vec2 pos = AnchoredPosition() + delta * pivot_;
  sizeDelta_ += delta;
  anchoredPosition_ = pos;
  Touch();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = axis == RectAxis::Horizontal ? 0 : 1;
  glm::vec2 parentSize(0.0f);
  if (RectTransform* p = ParentRect()) parentSize = p->Rect().size;
  glm::vec2 sd = sizeDelta_;
  // Takes off what the anchors already stretch: size 300 in a parent of 400 with anchors 0 and 1
  // gives -100. Without a parent rectangle the delta is the size itself.
  sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  glm::vec2 aMin = anchorMin_, aMax = anchorMax_, sd = sizeDelta_, pos = AnchoredPosition();
  aMin[i] = aMax[i] = end ? 1.0f : 0.0f;
  sd[i] = size;
  // An inset of 10 from the top with size 50 and pivot 0.5 gives -10 - 25 = -35. The other axis
  // keeps its values.
  pos[i] = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
  if (aMin == anchorMin_ && aMax == anchorMax_ && sd == sizeDelta_ && pos == anchoredPosition_) return;
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  sizeDelta_ = sd;
  anchoredPosition_ = pos;
  Touch();
}

void RectTransform::Place(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pos, glm::vec2 sd) {
  // Lets the comparison see a child moved from outside, so that a layout group puts it back.
  if (ParentRect()) AdoptExternalMove();
  if (aMin == anchorMin_ && aMax == anchorMax_ && sd == sizeDelta_ && pos == anchoredPosition_) return;
  anchorMin_ = aMin;
  anchorMax_ = aMax;
  sizeDelta_ = sd;
  anchoredPosition_ = pos;
  Touch();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  // Rect() comes before the Transform is used, because refreshing may rewrite its position.
  const UiRect& r = Rect();
  const Transform& t = GetTransform();
  glm::vec2 a = r.min, b = r.Max();
  return {t.TransformPoint({a.x, a.y, 0}), t.TransformPoint({a.x, b.y, 0}), t.TransformPoint({b.x, b.y, 0}),
          t.TransformPoint({b.x, a.y, 0})};
}

glm::vec3 RectTransform::WorldCenter() const {
  const UiRect& r = Rect();
  glm::vec2 c = r.Center();
  return GetTransform().TransformPoint({c.x, c.y, 0});
}

bool RectTransform::ContainsWorldPoint(glm::vec2 p) const {
  const UiRect& r = Rect();
  // Testing in local space makes the Transform's rotation and scale count.
  glm::vec3 local = GetTransform().InverseTransformPoint({p.x, p.y, 0});
  return r.Contains({local.x, local.y});
}

GameObject* CreateUiObject(Scene& scene, std::string name, GameObject* parent) {
  GameObject* o = scene.CreateObject(std::move(name), parent);
  o->AddComponent<RectTransform>();
  return o;
}

}  // namespace yoink
