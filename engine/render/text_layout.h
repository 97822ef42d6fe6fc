#pragma once
// Text styling, the rich-text subset and line layout.
//
// Rich text is plain text with these tags, nested freely:
//   <b>bold</b>   <color=#RRGGBB>coloured</color> (or #RRGGBBAA)   <size=N>N pixels</size>
// A tag that is not one of these, or is malformed, is kept as literal text, so a
// stray "<" in a label shows as typed. Unclosed tags run to the end; a stray
// closing tag is ignored.
//
// Layout places styled runs in a box (canvas pixels, origin top-left, y down):
// words wrap at spaces when the style asks for it ("\n" always breaks a line),
// lines are aligned horizontally and the block vertically. Measuring uses the
// fonts of a FontLibrary at the sizes the text asks for.

#include "engine/core/color.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class FontLibrary;

enum class FontWeight { Light, Regular, Medium, Bold };

struct FontSpec {
  std::string family = "Comfortaa";  // "Comfortaa", "Quicksand"; anything else falls back to DejaVu Sans
  FontWeight weight = FontWeight::Regular;
  float size = 48;  // pixels (canvas pixels when drawn on the canvas)
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  FontSpec font;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  bool wrap = true;           // break lines at spaces to fit the box width
  bool richText = true;       // read <b>, <color=...>, <size=...> tags
  float lineSpacing = 1.0f;   // multiple of each line's natural height
};

// One piece of text with one style, as the rich-text parser produces it.
struct TextRun {
  std::string text;
  bool bold = false;
  std::optional<Color> color;  // none: the colour the text is drawn with
  std::optional<float> size;   // none: the style's size
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view text);

// A run placed in its box.
struct PlacedRun {
  std::string text;
  FontSpec font;
  std::optional<Color> color;
  glm::vec2 position{0};  // top-left of the run's line box, relative to the box's top-left
  glm::vec2 size{0};      // advance width and line height
  float ascent = 0;       // from the top of the run to its baseline
};

struct TextLayout {
  std::vector<PlacedRun> runs;
  glm::vec2 boxSize{0};   // the box it was laid out in
  glm::vec2 extent{0};    // width of the widest line, height of all lines
  int lineCount = 0;
};

// Lays `text` out in a box of `boxSize` (width 0 or less: no wrapping limit).
// Sizes are in units of which `pixelsPerUnit` make a pixel: text is measured
// with fonts at size x pixelsPerUnit pixels and reported back in units, so world
// text (sizes well below a pixel) measures as it will be drawn.
TextLayout LayoutText(std::string_view text, const TextStyle& style, glm::vec2 boxSize, FontLibrary& fonts,
                      float pixelsPerUnit = 1.0f);

}  // namespace yoink
