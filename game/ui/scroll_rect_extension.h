#pragma once
// ScrollRectExtension: scrolls a view so that one of its items is centred, and the
// point conversions that needs. Used by the level grid and the shop.

#include <glm/vec3.hpp>

namespace yoink {

class RectTransform;
class ScrollRect;

struct ScrollRectExtension {
  // Scrolls `scrollRect` at once so that `target` is centred along the axes it
  // scrolls, as far as the content's edges allow (unless movement is unrestricted).
  static void CenterOnItem(ScrollRect& scrollRect, const RectTransform& target);
  // The world position of the geometric centre of `target`'s rectangle.
  static glm::vec3 GetWidgetWorldPoint(const RectTransform& target);
  // `worldPoint` in the local space of `target`.
  static glm::vec3 GetWorldPointInWidget(const RectTransform& target, const glm::vec3& worldPoint);
};

}  // namespace yoink
