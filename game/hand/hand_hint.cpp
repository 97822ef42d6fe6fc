/*
 * Converts between a hint's line and its child objects. BuildFromChildren copies the children's
 * world positions into the line, while AddLine fills the line from a walked polyline and creates
 * one child for each point.
 */
#include "game/hand/hand_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/line_renderer.h"

#include <string>
#include <vector>

namespace yoink {

void handHint::Describe(TypeBuilder<handHint>& t) {
  t.Field("lineme", &handHint::lineme)
      .Field("CheckHint", &handHint::CheckHint)
      .Field("PosTarGet", &handHint::PosTarGet)
      .Field("PosTarGetSave", &handHint::PosTarGetSave)
      .Method("BuildFromChildren", &handHint::BuildFromChildren);
}

void handHint::Start() {
  if (!lineme) lineme = GetComponent<LineRenderer>();
  if (CheckHint)
    BuildFromChildren();
  else if (PosTarGet)
    PosTarGetSave = PosTarGet->GetTransform().Position();
  if (lineme) lineme->SetWidth(kWidth, kWidth);
}

void handHint::BuildFromChildren() {
  if (!lineme) return;
  std::vector<glm::vec3> points;
  for (Transform* child : GetTransform().Children())
    if (!child->Owner().IsDestroyPending()) points.push_back(child->Position());
  lineme->useWorldSpace = true;
  lineme->SetPositions(std::move(points));
}

void handHint::AddLine(LineRenderer* pos) {
  // A hidden hint has not started yet: find its line here.
  if (!lineme) lineme = GetComponent<LineRenderer>();
  if (!pos || !lineme) return;
  const int n = pos->PositionCount();
  std::vector<glm::vec3> points(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Reads from the far end: with n = 3, points 0, 1, 2 take the walked points 2, 1, 0.
    glm::vec3 p = pos->GetPosition(n - 1 - i);
    points[static_cast<size_t>(i)] = {p.x, p.y, 0.0f};
  }
  // The walked line ends at the wrist, so that point is replaced by the target's saved position.
  if (!points.empty()) points[0] = PosTarGetSave;
  lineme->useWorldSpace = true;
  lineme->SetPositions(points);
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* child = GetScene().CreateObject("Point" + std::to_string(i), &Object());
    child->GetTransform().SetPosition(points[i]);
  }
  // Called last, so that listeners find the line and the children complete.
  onLineAdded();
}

}  // namespace yoink
