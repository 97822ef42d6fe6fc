#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's
//                         rectangle (equal: a point; apart: the box stretches)
//   pivot                 the object's origin, as a fraction of its own size
//   anchoredPosition      the pivot's offset from its point in the anchor box
//   sizeDelta             the size beyond the anchor box (the plain size when the
//                         anchors meet in a point)
//
// It owns the x and y of the object's Transform local position (z is left alone)
// and rewrites them whenever its rectangle or its parent's changes, so the world
// position of a UI object (its Transform position) is always where it shows. A
// local position written from outside (a move tween, game code) is taken in as a
// change of anchoredPosition. Rotation and scale stay the Transform's own.
//
// Rectangles are computed on demand and cached: reading Rect() after a parent
// changed size recomputes the chain up to the canvas; the UI system's frame pass
// brings the Transforms of everything that moved up to date before drawing.

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

#include <array>
#include <glm/vec3.hpp>

namespace yoink {

class UiSystem;

class RectTransform : public Component {
  YOINK_COMPONENT(RectTransform)
 public:
  static void Describe(TypeBuilder<RectTransform>& t);

  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 AnchoredPosition() const;
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);

  // Edges relative to the anchor box's corners: offsetMin is the lower-left
  // corner's, offsetMax the upper-right's (a stretched panel inset by 10 on every
  // side has offsetMin (10, 10) and offsetMax (-10, -10)).
  glm::vec2 OffsetMin() const;
  glm::vec2 OffsetMax() const;
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);

  // The rectangle in local space (the pivot at the origin).
  const UiRect& Rect() const;
  glm::vec2 Size() const { return Rect().size; }
  // Sets the size along one axis, keeping anchors and pivot.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Sets anchors, anchored position and size delta at once (layout groups).
  void Place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  glm::vec3 WorldCenter() const;
  // Whether a point of UI world space lies on the rectangle (edges included).
  bool ContainsWorldPoint(glm::vec2 p) const;

  // The parent object's RectTransform, or null for a canvas root.
  RectTransform* ParentRect() const;
  // Bumped each time the rectangle (size or position relative to the pivot) changes.
  uint32_t RectVersion() const;

  // Brings the cached rectangle and the Transform position up to date.
  void Refresh() const;

  // Clipping of descendants when drawn and hit (scroll view viewports, masks):
  // counted, since a scroll view and a mask may both ask.
  void AddClipRequest() { ++clipRequests_; }
  void RemoveClipRequest() { if (clipRequests_ > 0) --clipRequests_; }
  bool ClipsChildren() const { return clipRequests_ > 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Touch();            // own values changed: recompute now
  void TellParentLayout() const;  // a layout group on the parent must rearrange
  void AdoptExternalMove() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};

  mutable UiRect rect_;
  mutable uint32_t rectVersion_ = 1;
  mutable bool dirty_ = true;
  mutable const Transform* parentTransformSeen_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
  mutable uint32_t parentVersionSeen_ = 0;
  mutable bool wrote_ = false;      // the Transform position was written by this
  mutable glm::vec2 written_{0.0f}; // what was written
  int clipRequests_ = 0;
  UiSystem* ui_ = nullptr;
};

// Makes a UI object: a new object under `parent` with a RectTransform.
GameObject* CreateUiObject(Scene& scene, std::string name, GameObject* parent);

}  // namespace yoink
