#pragma once
// Drawable: the base of every component the renderer draws in the world
// (sprite, line, arm and particle renderers). The renderer draws the active and
// enabled drawables of the scene each frame, sorted by sorting layer, then
// order in layer, then creation (older first, so below).
//
// Sorting layers, from the back: Background, Default, Foreground, Effects, UI.
// Level files name them; the canvas overlay is drawn above all of them.

#include "engine/core/component.h"

#include <cstdint>

namespace yoink {

class RenderContext;

enum class SortingLayer { Background, Default, Foreground, Effects, UI };

}  // namespace yoink

YOINK_ENUM(yoink::SortingLayer, "Background", "Default", "Foreground", "Effects", "UI");

namespace yoink {

class Drawable : public Component {
  YOINK_COMPONENT(Drawable)
 public:
  SortingLayer sortingLayer = SortingLayer::Default;
  int orderInLayer = 0;

  static void Describe(TypeBuilder<Drawable>& t) {
    t.Field("sortingLayer", &Drawable::sortingLayer).Field("orderInLayer", &Drawable::orderInLayer);
  }

  Drawable();
  // Called by the renderer with the context in world space.
  virtual void Draw(RenderContext& rc) = 0;
  // Creation order, for ties in sorting.
  uint64_t Serial() const { return serial_; }

 private:
  uint64_t serial_;
};

}  // namespace yoink
