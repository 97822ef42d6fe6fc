#pragma once
// ScrollRect: a scroll view. Dragging moves its content inside its viewport (the
// viewport field, or the scroll view's own rectangle); on release the content
// keeps its velocity and slows down by decelerationRate per second (inertia).
// Movement beyond the content's edges is stopped (Clamped), pulled back like
// elastic with `elasticity` seconds of smoothing (Elastic), or free (Unrestricted).
// The viewport clips what is drawn and hit below it. The whole view takes the
// pointer: a view with no graphic of its own is given an invisible image when
// it wakes, so a swipe that starts between items still scrolls it.
//
// normalizedPosition is (0, 0) with the content's bottom-left corner at the
// viewport's bottom-left and (1, 1) with the top-right at the top-right: a
// vertical list scrolled to its top reads y = 1. onValueChanged fires (with the
// normalized position) in the frame the content moved or changed size; time is
// real time, so a paused game still scrolls.

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_types.h"

namespace yoink {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

}  // namespace yoink

YOINK_ENUM(yoink::MovementType, "Unrestricted", "Elastic", "Clamped");

namespace yoink {

class ScrollRect : public Component, public PointerHandler {
  YOINK_COMPONENT(ScrollRect)
 public:
  static void Describe(TypeBuilder<ScrollRect>& t);

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  UiEventOf<glm::vec2> onValueChanged;

  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 v);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  glm::vec2 Velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool Dragging() const { return dragging_; }

  // Scrolls (at once) so that `child`, somewhere below the content, is centred in
  // the viewport along the axes the view scrolls, as far as the content's edges
  // allow (not clamped when Unrestricted). Lays the canvas out first.
  void CenterOn(const RectTransform& child);

  RectTransform* ViewRect() const;

  // ---- pointer
  bool WantsDrags() const override { return true; }
  void OnInitializePotentialDrag(const PointerData& e) override;
  void OnBeginDrag(const PointerData& e) override;
  void OnDrag(const PointerData& e) override;
  void OnEndDrag(const PointerData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };
  void UpdateBounds() const;
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentAnchoredPosition(glm::vec2 p);
  void SetNormalizedAxis(float value, int axis);
  glm::vec2 ViewLocal(glm::vec2 worldPoint) const;
  void EnsureLayout() const;

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0.0f};
  glm::vec2 contentStartPosition_{0.0f};
  mutable Bounds viewBounds_, contentBounds_;
  Bounds prevViewBounds_, prevContentBounds_;
  glm::vec2 prevPosition_{0.0f};
  bool hasPrev_ = false;
  Ref<RectTransform> clipping_;  // the viewport asked to clip
};

}  // namespace yoink
