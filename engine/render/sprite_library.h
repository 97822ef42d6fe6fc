#pragma once
// SpriteLibrary: finds sprites by resource path ("Sprites/hand_open" ->
// content/Sprites/hand_open.svg). The Renderer owns one; sprite fields in scene
// files are read through the same shared store of parsed pictures, so a sprite
// read from a file equals the one the library hands out for the same path.
//
// An SVG's size is its root element's width and height (or its viewBox), in
// reference pixels. Two optional attributes on the root element tune how it is
// placed: data-pivot="x y" (0..1 from the bottom-left; default centre) and
// data-pixels-per-unit="N" (default 100).
//
// A missing or unreadable picture is an error naming it, logged once per path;
// Get then returns the magenta placeholder so the game keeps running.

#include "engine/render/sprite.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace yoink {

class Log;

// The parsed picture at `path` under `contentDir` from the process-wide store,
// or nothing with `error` set ("no sprite \"X\"", or why its file could not be read).
std::shared_ptr<const SpriteSource> FindSpriteSource(const std::string& contentDir, std::string_view path,
                                                     std::string* error);
// Reads an SVG's size and placement attributes. Nothing when the text has no
// <svg> element with a usable size; `error` says what is missing.
std::optional<SpriteSource> ParseSvgHeader(std::string svgText, std::string* error);

// The content folder that sprite fields fall back to when their reader names
// none: the last library made, or the process's content folder.
void SetDefaultSpriteContentDir(std::string dir);
std::string DefaultSpriteContentDir();

class SpriteLibrary {
 public:
  SpriteLibrary(Log& log, std::string contentDir);

  const std::string& ContentDir() const { return contentDir_; }
  // The sprite at `path`; the placeholder (and an error in the log) when it cannot be loaded.
  Sprite Get(std::string_view path);
  // The sprite at `path`, or nothing with `error` set. Logs nothing.
  std::optional<Sprite> TryGet(std::string_view path, std::string* error = nullptr) const;
  bool Exists(std::string_view path) const;

  // The magenta stand-in (a 100x100 square).
  static Sprite Placeholder();

 private:
  Log& log_;
  std::string contentDir_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace yoink
