/*
 * Registers the image's fields on top of those from Graphic, and limits the fill amount when it is
 * set.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace yoink {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite_)
      .Field("type", &Image::type_)
      .Field("preserveAspect", &Image::preserveAspect_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillClockwise", &Image::fillClockwise_);
}

// 1.3 becomes 1 and -0.2 becomes 0.
void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

}  // namespace yoink
