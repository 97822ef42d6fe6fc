/*
 * Finds font files on disk and keeps each one open per pixel size. Get turns a style into a file
 * through FileFor, then into a cached or newly opened font; Measure and Metrics round the style's
 * size and go through Get, so they share its cache and its failures. Fonts belong to the library:
 * the pointers Get hands out die with it.
 */
#include "engine/render/font_library.h"

#include "engine/core/log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace yoink {

namespace {

struct FamilyFiles {
  const char* family;
  const char* folder;
  const char* light;
  const char* regular;
  const char* medium;
  const char* bold;
};

// FileFor falls back to entry 2 by index, so DejaVu Sans must stay third.
constexpr FamilyFiles kFamilies[] = {
    {"Comfortaa", "comfortaa", "Comfortaa-Light.ttf", "Comfortaa-Regular.ttf", "Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf"},
    {"Quicksand", "quicksand", "Quicksand-Light.ttf", "Quicksand-Regular.ttf", "Quicksand-Medium.ttf", "Quicksand-Bold.ttf"},
    {"DejaVu Sans", "dejavu", "DejaVuSans-ExtraLight.ttf", "DejaVuSans.ttf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
};

const char* Pick(const FamilyFiles& f, FontWeight w) {
  switch (w) {
    case FontWeight::Light: return f.light;
    case FontWeight::Regular: return f.regular;
    case FontWeight::Medium: return f.medium;
    case FontWeight::Bold: return f.bold;
  }
  return f.regular;
}

bool Readable(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

FontLibrary::FontLibrary(Log& log, std::vector<std::string> fontDirs) : log_(log), dirs_(std::move(fontDirs)) {
  if (TTF_Init() == 0) {
    ttfReady_ = true;
  } else {
    log_.Error("text is off: the font library did not start: {}", TTF_GetError());
  }
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit. If it never
  // started, Get opened nothing and the map is empty.
  for (auto& [key, font] : open_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

// Tries, folder by folder, the family's own subfolder and then the folder itself, so an earlier
// folder wins in either layout. An unknown family, or one without a file for this weight, ends at
// DejaVu Sans in the same weight.
std::string FontLibrary::FileFor(std::string_view family, FontWeight weight) const {
  auto find = [&](const FamilyFiles& f) -> std::string {
    for (const std::string& dir : dirs_) {
      std::string path = dir + "/" + f.folder + "/" + Pick(f, weight);
      if (Readable(path)) return path;
      path = dir + "/" + Pick(f, weight);
      if (Readable(path)) return path;
    }
    return {};
  };
  for (const FamilyFiles& f : kFamilies)
    if (family == f.family)
      if (std::string p = find(f); !p.empty()) return p;
  return find(kFamilies[2]);
}

_TTF_Font* FontLibrary::Get(const FontSpec& style, int pixelSize) {
  if (!ttfReady_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1000);
  std::string file = FileFor(style.family, style.weight);
  if (file.empty()) {
    if (!reportedMissing_) log_.Error("no font file for \"{}\" nor the DejaVu Sans fallback: text is not drawn", style.family);
    reportedMissing_ = true;
    return nullptr;
  }
  // Keyed by the resolved file rather than the family, so styles that end at the same file share
  // one font, such as Comfortaa Medium and Regular.
  auto key = std::make_tuple(file, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    log_.Error("font \"{}\" did not open: {}", file, TTF_GetError());
    return nullptr;
  }
  // The game's text is large and round: unhinted outlines look the same and skip
  // the font's hinting program, which was most of the cost of a word's first use.
  TTF_SetFontHinting(font, TTF_HINTING_NONE);
  open_.emplace(key, font);
  return font;
}

glm::vec2 FontLibrary::Measure(const FontSpec& style, std::string_view text) {
  TTF_Font* font = Get(style, static_cast<int>(std::lround(style.size)));
  if (!font) return {0, 0};
  int w = 0, h = 0;
  std::string s(text);
  // Empty text skips measuring and keeps width 0 but still gets the full line height. The copy in
  // s gives SDL_ttf the terminating zero a string_view may lack.
  if (!s.empty() && TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font))};
}

FontMetrics FontLibrary::Metrics(const FontSpec& style) {
  TTF_Font* font = Get(style, static_cast<int>(std::lround(style.size)));
  if (!font) return {};
  return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(TTF_FontLineSkip(font))};
}

}  // namespace yoink
