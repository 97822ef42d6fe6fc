#pragma once
// SpriteAtlas: a named set of sprites, read from content/<path>.atlas.json.
// Themes are atlases: a theme's pictures replace those of chosen UI elements.
//
//   { "name": "Forest",
//     "sprites": [ { "name": "Forest_0", "sprite": "Sprites/Themes/Forest/tile_pass" },
//                  { "name": "Forest_1", "sprite": "Sprites/Themes/Forest/tile_lock" } ] }
//
// Like the atlases the theme code was written against, an atlas hands out copies
// of its sprites whose names carry "(Clone)": GetSprites() returns "Forest_0(Clone)",
// ... and GetSprite("Forest_0") returns the sprite named "Forest_0(Clone)".
//
// Loading validates every entry and throws LoadError naming the file, the field
// and the value. A field of type SpriteAtlasRef reads an atlas path from JSON.

#include "engine/core/field_codec.h"
#include "engine/render/sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class SpriteAtlas {
 public:
  // Throws LoadError.
  static std::shared_ptr<const SpriteAtlas> Load(const std::string& contentDir, std::string_view path);
  // Parses an atlas document; `fileLabel` names it in messages. Throws LoadError.
  static std::shared_ptr<const SpriteAtlas> FromJson(const nlohmann::json& doc, const std::string& fileLabel,
                                                     const std::string& contentDir, std::string path = {});

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  int SpriteCount() const { return static_cast<int>(entries_.size()); }
  // A copy of the sprite named `name` (its name with "(Clone)"), or none.
  Sprite GetSprite(std::string_view name) const;
  // Copies of every sprite, in file order, named with "(Clone)".
  std::vector<Sprite> GetSprites() const;

 private:
  std::string name_;
  std::string path_;
  std::vector<Sprite> entries_;  // under their own names
};

using SpriteAtlasRef = std::shared_ptr<const SpriteAtlas>;

// An atlas field's JSON is the atlas's resource path, or null. FieldError when
// the atlas does not load.
template <>
struct FieldCodec<SpriteAtlasRef> {
  static constexpr const char* kName = "atlas";
  static void Read(SpriteAtlasRef& v, const nlohmann::json& j, FieldReader& r);
  static nlohmann::json Write(const SpriteAtlasRef& v, FieldWriter&);
  static void Copy(const SpriteAtlasRef& s, SpriteAtlasRef& d, const CloneMap&) { d = s; }
  static std::string Text(const SpriteAtlasRef& v) { return v ? v->Path() : "null"; }
};

}  // namespace yoink
