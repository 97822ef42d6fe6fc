#pragma once
// Anything with a colour that can be faded or tinted: sprite renderers, UI images
// and texts, canvas groups (alpha only), skeletons. Tweens and authored tween
// animations reach colours through this interface, so they need not know the
// renderers.

#include "engine/core/color.h"

namespace yoink {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(const Color& c) = 0;
};

}  // namespace yoink
