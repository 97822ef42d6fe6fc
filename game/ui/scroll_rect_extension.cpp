#include "game/ui/scroll_rect_extension.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace yoink {

void ScrollRectExtension::CenterOnItem(ScrollRect& scrollRect, const RectTransform& target) { scrollRect.CenterOn(target); }

glm::vec3 ScrollRectExtension::GetWidgetWorldPoint(const RectTransform& target) {
  const glm::vec2 size = target.Rect().size;
  const glm::vec2 pivot = target.Pivot();
  const glm::vec3 local = target.GetTransform().LocalPosition() +
                          glm::vec3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f);
  const Transform* parent = target.GetTransform().Parent();
  return parent ? parent->TransformPoint(local) : local;
}

glm::vec3 ScrollRectExtension::GetWorldPointInWidget(const RectTransform& target, const glm::vec3& worldPoint) {
  return target.GetTransform().InverseTransformPoint(worldPoint);
}

}  // namespace yoink
