#pragma once
// FontLibrary: TrueType fonts by family, weight and pixel size, opened once and
// cached. Families: "Comfortaa" (Light, Regular, Bold; Medium uses Regular),
// "Quicksand" (Light, Regular, Medium, Bold); any other family, or a missing
// file, falls back to DejaVu Sans. Fonts are looked for in the folders given
// (by default the system's TrueType folder, where the Debian font packages put them).
//
// With no usable font file at all, measuring returns zero sizes and drawing
// draws nothing; the problem is logged once.

#include "engine/render/text_layout.h"

#include <glm/vec2.hpp>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace yoink {

class Log;

struct FontMetrics {
  float ascent = 0;      // baseline below the top of a line
  float lineHeight = 0;  // distance between baselines at line spacing 1
};

class FontLibrary {
 public:
  explicit FontLibrary(Log& log, std::vector<std::string> fontDirs = {"/usr/share/fonts/truetype"});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The file used for a family and weight ("" when there is none).
  std::string FileFor(std::string_view family, FontWeight weight) const;
  // Width and line height of `text` (one line, no tags) at the style's size, rounded to whole pixels.
  glm::vec2 Measure(const FontSpec& style, std::string_view text);
  FontMetrics Metrics(const FontSpec& style);

  // The open font for a style at a whole pixel size (at least 1), or null. For the renderer.
  _TTF_Font* Get(const FontSpec& style, int pixelSize);

 private:
  Log& log_;
  std::vector<std::string> dirs_;
  std::map<std::tuple<std::string, int>, _TTF_Font*> open_;  // by file and size
  bool ttfReady_ = false;
  bool reportedMissing_ = false;
};

}  // namespace yoink
