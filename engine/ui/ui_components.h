#pragma once
// Registration of the UI component types, so scene files can name them.

namespace yoink {

class ComponentRegistry;

// RectTransform, Canvas, CanvasScaler, Image, Text, Button, CanvasGroup,
// ScrollRect, RectMask2D, GridLayoutGroup, HorizontalLayoutGroup,
// VerticalLayoutGroup, ContentSizeFitter.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace yoink
