/*
 * Arranges the active children of a UI object in a grid, a row or a column, and can size the
 * object to fit them. While enabled, a group is registered with the UI system; NeedsLayout
 * compares the dirty flag, child count and rectangle version with what the last Rebuild recorded.
 * Rebuild lets a ContentSizeFitter resize the object first, then calls the subclass's Arrange,
 * which places children through RectTransform::Place. The same child list feeds PreferredSize and
 * Arrange, so skipped children take no room in either.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace yoink {

namespace {

// Puts a child's top-left corner at `topLeft` (x from the parent's left edge, y
// down from its top edge) with `size`, anchored to the parent's top-left corner.
void PlaceFromTopLeft(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
  glm::vec2 pivot = child.Pivot();
  // The anchored position is that of the pivot, with y up, so y is negated. With topLeft (10, 20),
  // size (100, 50) and pivot (0.5, 0.5) the result is (60, -45).
  glm::vec2 pos(topLeft.x + size.x * pivot.x, -topLeft.y - size.y * (1.0f - pivot.y));
  // Both anchors meet in one point, so the size delta is the plain size whatever the parent
  // measures.
  child.Place({0.0f, 1.0f}, {0.0f, 1.0f}, pos, size);
}

// Rounds up: 7 children in rows of 3 need 3 rows, and 0 children need 0. A divisor of zero or less
// gives 0.
int CeilDiv(size_t n, int d) { return d <= 0 ? 0 : static_cast<int>((n + static_cast<size_t>(d) - 1) / static_cast<size_t>(d)); }

}  // namespace

// ---- LayoutGroup

void LayoutGroup::Awake() { ui_ = GetEngine().GetSystem<UiSystem>(); }

void LayoutGroup::OnEnable() {
  dirty_ = true;
  if (ui_) ui_->AddLayoutGroup(this);
}

void LayoutGroup::OnDisable() {
  if (ui_) ui_->RemoveLayoutGroup(this);
}

// Reading RectVersion refreshes the rectangle, so a pending resize is noticed here. Reordering
// children changes none of the three values.
bool LayoutGroup::NeedsLayout() const {
  if (dirty_ || GetTransform().ChildCount() != seenChildCount_) return true;
  auto* self = GetComponent<RectTransform>();
  return self && self->RectVersion() != seenVersion_;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  const auto& children = GetTransform().Children();
  out.reserve(children.size());
  for (Transform* t : children) {
    GameObject& o = t->Owner();
    // Skipped children leave no gap, though ChildCount still includes them.
    if (!o.ActiveSelf() || o.IsDestroyPending()) continue;
    if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::Rebuild() {
  auto* self = GetComponent<RectTransform>();
  // Cleared before the work, so a SetDirty raised while arranging is kept for the next pass.
  dirty_ = false;
  seenChildCount_ = GetTransform().ChildCount();
  if (!self) return;
  // Fitting must come before Arrange, since alignment and stretching use the rectangle's final
  // size.
  if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled()) fitter->Fit();
  Arrange(*self, LayoutChildren());
  // Recorded after the fit, so the fitter's own resize does not count as a change and cause
  // another layout.
  seenVersion_ = self->RectVersion();
}

// The anchor's number is read as a 3 by 3 table: remainder for the column, quotient for the row,
// so the enum's order matters. With width 300, padding 10 on both sides, a block of 200 and anchor
// 4, the surplus is 80 and the offset 10 + 40 = 50. A block too big for the room has a negative
// surplus and, unless aligned to the start, begins before the padding.
float LayoutGroup::StartOffset(const RectTransform& self, int axis, float required) const {
  float available = self.Rect().size[axis] - (axis == 0 ? padding.Horizontal() : padding.Vertical());
  float surplus = available - required;
  int a = static_cast<int>(childAlignment);
  float align = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
  return (axis == 0 ? padding.left : padding.top) + surplus * align;
}

// ---- GridLayoutGroup

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
  t.Base<LayoutGroup>()
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner)
      .Field("startAxis", &GridLayoutGroup::startAxis)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// A fixed constraint derives the other count from the number of children. A flexible grid ignores
// that number and counts the cells that fit in the rectangle. A constraintCount below 1 acts as 1.
glm::ivec2 GridLayoutGroup::CellCounts(size_t n) const {
  int count = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) return {count, CeilDiv(n, count)};
  if (constraint == GridConstraint::FixedRowCount) return {CeilDiv(n, count), count};
  glm::vec2 size(0.0f);
  if (auto* self = GetComponent<RectTransform>()) size = self->Rect().size;
  auto fit = [](float room, float cell, float gap) {
    // The last cell needs no gap after it, so one gap is added to the room: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps float error from losing a cell that fits
    // exactly.
    return cell + gap <= 0 ? 1 : std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
  };
  return {fit(size.x - padding.Horizontal(), cellSize.x, spacing.x), fit(size.y - padding.Vertical(), cellSize.y, spacing.y)};
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
  size_t n = LayoutChildren().size();
  int cols = 0, rows = 0;
  if (constraint == GridConstraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    rows = CeilDiv(n, cols);
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = CeilDiv(n, rows);
  } else {
    // A flexible grid aims for a square: 10 children ask for 4 columns and 3 rows. If just 2
    // columns fit the present width, it becomes 2 columns and 5 rows.
    cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    cols = std::min(cols, CellCounts(n).x);
    rows = CeilDiv(n, cols);
  }
  // Three cells of 100 with gaps of 10 take 3 * 110 - 10 = 320. A count of zero must give 0, not a
  // negative gap.
  auto extent = [](int count, float cell, float gap) { return count > 0 ? count * (cell + gap) - gap : 0.0f; };
  return {padding.Horizontal() + extent(cols, cellSize.x, spacing.x), padding.Vertical() + extent(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::Arrange(RectTransform& self, const std::vector<RectTransform*>& children) {
  size_t n = children.size();
  if (n == 0) return;
  glm::ivec2 counts = CellCounts(n);
  int perMain = 0, actualX = 0, actualY = 0;
  int ni = static_cast<int>(std::min<size_t>(n, 1u << 30));
  // perMain is where the fill wraps; actualX and actualY measure the block to be aligned. Two
  // children in a grid with room for 5 columns make a block 2 wide, so centring applies to those
  // two cells and not to empty columns.
  if (startAxis == GridAxis::Horizontal) {
    perMain = std::max(1, counts.x);
    actualX = std::clamp(counts.x, 1, ni);
    actualY = std::clamp(counts.y, 1, std::max(1, CeilDiv(n, perMain)));
  } else {
    perMain = std::max(1, counts.y);
    actualY = std::clamp(counts.y, 1, ni);
    actualX = std::clamp(counts.x, 1, std::max(1, CeilDiv(n, perMain)));
  }
  glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  glm::vec2 start(StartOffset(self, 0, required.x), StartOffset(self, 1, required.y));
  // Relies on the order of GridCorner: odd values start at the right, values 2 and 3 at the
  // bottom.
  int corner = static_cast<int>(startCorner);
  bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;
  for (size_t i = 0; i < n; ++i) {
    int idx = static_cast<int>(i);
    // With 3 per row, child 3 lands at x 0, y 1. Starting from the right in a block 3 wide mirrors
    // it to x 2.
    int x = startAxis == GridAxis::Horizontal ? idx % perMain : idx / perMain;
    int y = startAxis == GridAxis::Horizontal ? idx / perMain : idx % perMain;
    if (fromRight) x = actualX - 1 - x;
    if (fromBottom) y = actualY - 1 - y;
    PlaceFromTopLeft(*children[i], start + glm::vec2(x, y) * (cellSize + spacing), cellSize);
  }
}

// ---- Horizontal and vertical groups

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
  t.Base<LayoutGroup>()
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  auto children = LayoutChildren();
  // a is the axis the children follow, c the one across it: sizes add up along a, while the
  // largest counts on c.
  int a = axis_, c = 1 - axis_;
  glm::vec2 out(padding.Horizontal(), padding.Vertical());
  float main = 0, cross = 0;
  for (RectTransform* ch : children) {
    glm::vec2 s = ch->Rect().size;
    main += s[a];
    cross = std::max(cross, s[c]);
  }
  // The check also keeps the unsigned size() - 1 from wrapping round when there are no children.
  if (!children.empty()) main += spacing * static_cast<float>(children.size() - 1);
  out[a] += main;
  out[c] += cross;
  return out;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self, const std::vector<RectTransform*>& children) {
  if (children.empty()) return;
  int a = axis_, c = 1 - axis_;
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  glm::vec2 inner = self.Rect().size - glm::vec2(padding.Horizontal(), padding.Vertical());
  std::vector<glm::vec2> sizes;
  sizes.reserve(children.size());
  float total = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* ch : children) {
    glm::vec2 s = ch->Rect().size;
    if (expand[c]) s[c] = inner[c];
    sizes.push_back(s);
    total += s[a];
  }
  // Spare room is shared equally: three children of 80 with spacing 10 take 260, so in 320 each
  // gains 20. Children that already overflow are not shrunk.
  if (expand[a] && total < inner[a]) {
    float extra = (inner[a] - total) / static_cast<float>(children.size());
    for (glm::vec2& s : sizes) s[a] += extra;
    // The row now fills the room, so StartOffset finds no surplus and starts at the padding.
    total = inner[a];
  }
  float pos = StartOffset(self, a, total);
  for (size_t i = 0; i < children.size(); ++i) {
    glm::vec2 topLeft(0.0f);
    topLeft[a] = pos;
    // Each child is aligned by itself across the row, since their sizes may differ.
    topLeft[c] = StartOffset(self, c, sizes[i][c]);
    PlaceFromTopLeft(*children[i], topLeft, sizes[i]);
    pos += sizes[i][a] + spacing;
  }
}

// ---- ContentSizeFitter

void ContentSizeFitter::Fit() {
  auto* rt = GetComponent<RectTransform>();
  auto* group = GetComponent<LayoutGroup>();
  if (!rt || !group) return;
  // Both axes use one measurement taken before either resize. MinSize and PreferredSize act alike
  // here.
  glm::vec2 pref = group->PreferredSize();
  if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, pref.x);
  if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, pref.y);
}

// ---- LayoutRebuilder

void LayoutRebuilder::ForceRebuild(RectTransform& root) {
  UiSystem* ui = root.GetEngine().GetSystem<UiSystem>();
  if (ui) ui->UpdateLayout();
  // These groups are rebuilt without asking NeedsLayout, which is what catches reordered children.
  for (LayoutGroup* g : root.Object().GetComponentsInChildren<LayoutGroup>(false))
    if (g->IsActiveAndEnabled()) g->Rebuild();
  // A rebuild can resize rectangles that hold further groups; this second pass settles those.
  if (ui) ui->UpdateLayout();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  // Marks a group on this same object, not one on its parent.
  if (auto* g = rect.GetComponent<LayoutGroup>()) g->SetDirty();
}

}  // namespace yoink
