#pragma once
// Layout groups place the active children of their object (those with a
// RectTransform) inside its rectangle, minus the padding:
//   GridLayoutGroup       cells of cellSize with spacing, filled row by row (or
//                         column by column) from startCorner; constraint fixes
//                         the column or row count; the block of cells is aligned
//                         by childAlignment when it is smaller than the room
//   VerticalLayoutGroup / HorizontalLayoutGroup
//                         children one after another at their own sizes (or
//                         stretched across with childForceExpand on the cross
//                         axis), with spacing, aligned by childAlignment
// ContentSizeFitter sizes its object to the preferred size of the layout group
// on the same object (a grid's content height grows with its rows).
//
// Layout runs in the UI system's frame pass, only for groups that changed: their
// own settings, their rectangle's size, or their children (added, removed,
// switched on or off). Moving a group (a scroll view's content) does not lay it
// out again. Code that reorders children, or needs positions right away, calls
// LayoutRebuilder::ForceRebuild.

#include "engine/core/component.h"
#include "engine/ui/ui_types.h"

#include <vector>

namespace yoink {

class RectTransform;
class UiSystem;

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class FitMode { Unconstrained, MinSize, PreferredSize };

}  // namespace yoink

YOINK_ENUM(yoink::GridCorner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");
YOINK_ENUM(yoink::GridAxis, "Horizontal", "Vertical");
YOINK_ENUM(yoink::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");
YOINK_ENUM(yoink::FitMode, "Unconstrained", "MinSize", "PreferredSize");

namespace yoink {

class LayoutGroup : public Component {
  YOINK_COMPONENT(LayoutGroup)
 public:
  static void Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
  }

  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Settings changed: lay out again in the next pass (setting public fields from
  // code needs this call).
  void SetDirty() { dirty_ = true; }
  // Whether the next pass will lay it out.
  bool NeedsLayout() const;
  // Places the children now.
  void Rebuild();
  // The size the children need, padding included.
  virtual glm::vec2 PreferredSize() const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The children that take part, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  virtual void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) = 0;
  // Offset of a block of `required` size along an axis (0 x, 1 y from the top).
  float StartOffset(const RectTransform& self, int axis, float required) const;

 private:
  bool dirty_ = true;
  uint32_t seenVersion_ = 0;
  size_t seenChildCount_ = ~size_t{0};
  UiSystem* ui_ = nullptr;
};

class GridLayoutGroup : public LayoutGroup {
  YOINK_COMPONENT(GridLayoutGroup)
 public:
  static void Describe(TypeBuilder<GridLayoutGroup>& t);

  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  glm::vec2 PreferredSize() const override;
  // Columns and rows the current children fill.
  glm::ivec2 CellCounts(size_t childCount) const;

 protected:
  void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  YOINK_COMPONENT(HorizontalOrVerticalLayoutGroup)
 public:
  static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

  float spacing = 0.0f;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  glm::vec2 PreferredSize() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
  void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;

 private:
  int axis_;  // 0 horizontal, 1 vertical
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  YOINK_COMPONENT(HorizontalLayoutGroup)
 public:
  static void Describe(TypeBuilder<HorizontalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  YOINK_COMPONENT(VerticalLayoutGroup)
 public:
  static void Describe(TypeBuilder<VerticalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class ContentSizeFitter : public Component {
  YOINK_COMPONENT(ContentSizeFitter)
 public:
  static void Describe(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
  }
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Sizes the object to its layout group's preferred size. Called by the layout pass.
  void Fit();
};

class LayoutRebuilder {
 public:
  // Lays out `root` and every layout group below it now, after bringing canvas
  // sizes up to date, so positions can be read at once.
  static void ForceRebuild(RectTransform& root);
  // Asks for `rect`'s layout group (if any) to be laid out in the next pass.
  static void MarkLayoutForRebuild(RectTransform& rect);
};

}  // namespace yoink
