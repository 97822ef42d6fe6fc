/*
 * Enters the UI component types in a registry, one Register call per type. InstallUi runs this
 * before it adds the UI systems. A new UI type needs its own line here, because UI events look
 * component names up in that registry and report an unknown one as an error.
 */
#include "engine/ui/ui_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace yoink {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Canvas>();
  registry.Register<CanvasScaler>();
  registry.Register<Image>();
  registry.Register<Text>();
  registry.Register<Button>();
  registry.Register<CanvasGroup>();
  registry.Register<ScrollRect>();
  registry.Register<RectMask2D>();
  registry.Register<GridLayoutGroup>();
  registry.Register<HorizontalLayoutGroup>();
  registry.Register<VerticalLayoutGroup>();
  registry.Register<ContentSizeFitter>();
}

}  // namespace yoink
