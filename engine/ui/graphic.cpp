/*
 * Looks up the object's RectTransform once and reuses it for as long as it lives.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace yoink {

RectTransform* Graphic::Rect() const {
  RectTransform* r = rect_.Get();
  if (!r) {
    r = GetComponent<RectTransform>();
    rect_ = r;
  }
  return r;
}

}  // namespace yoink
