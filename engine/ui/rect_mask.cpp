/*
 * While enabled, holds one counted clip request on its object's RectTransform, doing nothing if
 * there is none.
 */
#include "engine/ui/rect_mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace yoink {

void RectMask2D::OnEnable() {
  if (auto* rt = GetComponent<RectTransform>()) rt->AddClipRequest();
}

void RectMask2D::OnDisable() {
  if (auto* rt = GetComponent<RectTransform>()) rt->RemoveClipRequest();
}

}  // namespace yoink
