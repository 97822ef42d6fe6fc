#pragma once
// Text: a label laid out in its rectangle, in one of the game's font families,
// with optional rich-text tags (<b>, <color=#RRGGBB>, <size=N>). Sizes are in
// canvas units. With bestFit the size shrinks from maxSize towards minSize until
// the text fits the rectangle.
//
// Scripts read what a label shows with GetText() (`expect text`).

#include "engine/ui/graphic.h"
#include "engine/ui/ui_types.h"

#include <string>

namespace yoink {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

}  // namespace yoink

YOINK_ENUM(yoink::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");

namespace yoink {

class Text : public Graphic {
  YOINK_COMPONENT(Text)
 public:
  static void Describe(TypeBuilder<Text>& t);

  const std::string& GetText() const { return text_; }
  void SetText(std::string s) { text_ = std::move(s); }
  const std::string& Font() const { return font_; }
  void SetFont(std::string family) { font_ = std::move(family); }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  FontStyle GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool RichText() const { return richText_; }
  void SetRichText(bool on) { richText_ = on; }
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool on) { bestFit_ = on; }
  int MinSize() const { return minSize_; }
  int MaxSize() const { return maxSize_; }
  void SetBestFitRange(int minSize, int maxSize) {
    minSize_ = minSize;
    maxSize_ = maxSize;
  }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }

  Kind GraphicKind() const override { return Kind::Text; }

 private:
  std::string text_;
  std::string font_ = "Comfortaa";
  int fontSize_ = 48;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 48;
  float lineSpacing_ = 1.0f;
  bool wrap_ = true;
};

}  // namespace yoink
