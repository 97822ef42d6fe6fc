/*
 * Ties the private members of Text to the field names that reflection knows them by, with Graphic
 * named as the base; renaming a string changes the outside name only.
 */
#include "engine/ui/text.h"

namespace yoink {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text_)
      .Field("font", &Text::font_)
      .Field("fontSize", &Text::fontSize_)
      .Field("fontStyle", &Text::fontStyle_)
      .Field("alignment", &Text::alignment_)
      .Field("richText", &Text::richText_)
      .Field("bestFit", &Text::bestFit_)
      .Field("minSize", &Text::minSize_)
      .Field("maxSize", &Text::maxSize_)
      .Field("lineSpacing", &Text::lineSpacing_)
      .Field("wrap", &Text::wrap_);
}

}  // namespace yoink
