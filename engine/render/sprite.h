#pragma once
// Sprite: a cheap, copyable handle to a vector picture (an SVG file under
// content/, named by its resource path: "Sprites/hand_open"). The picture is
// rasterised by the renderer at the pixel size each draw needs, so a sprite has
// no fixed resolution: its size is the SVG's own size in reference pixels (the
// 1080x1920 canvas), shown in the world at PixelsPerUnit (100) reference pixels
// per world unit.
//
// An empty Sprite (default constructed) is "none": renderers draw nothing.
// Two sprites are equal when they name the same picture under the same name, so
// game code can ask "does this renderer show spr1?". Atlases hand out renamed
// copies of their pictures (Renamed), which compare unequal to the originals.
//
// Sprites are made by SpriteLibrary (engine/render/sprite_library.h) or read
// from a component field (the field's JSON is the sprite's name, or null).

#include "engine/core/field_codec.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace yoink {

// The parsed picture behind a sprite; shared by every handle to it. Immutable.
struct SpriteSource {
  std::string path;         // resource path ("Sprites/hand_open")
  std::string file;         // file it came from (empty for the placeholder)
  std::string svg;          // the SVG text, rasterised on demand
  glm::vec2 pixelSize{0};   // natural size in reference pixels
  glm::vec2 pivot{0.5f};    // 0..1 of the size, from the bottom-left corner
  float pixelsPerUnit = 100;
  bool placeholder = false; // the magenta stand-in for a picture that failed to load
};

class Sprite {
 public:
  Sprite() = default;
  Sprite(std::shared_ptr<const SpriteSource> source, std::string name)
      : source_(std::move(source)), name_(std::move(name)) {}

  explicit operator bool() const { return source_ != nullptr; }

  // The name it is known by (its path, or an atlas's name for it).
  const std::string& Name() const { return name_; }
  // The resource path of its picture.
  const std::string& Path() const;
  glm::vec2 PixelSize() const { return source_ ? source_->pixelSize : glm::vec2(0); }
  glm::vec2 Pivot() const { return source_ ? source_->pivot : glm::vec2(0.5f); }
  float PixelsPerUnit() const { return source_ ? source_->pixelsPerUnit : 100.0f; }
  // Size in world units at scale 1.
  glm::vec2 WorldSize() const { return PixelSize() / PixelsPerUnit(); }
  bool IsPlaceholder() const { return source_ && source_->placeholder; }
  const SpriteSource* Source() const { return source_.get(); }
  const std::shared_ptr<const SpriteSource>& SharedSource() const { return source_; }

  // The same picture under another name.
  Sprite Renamed(std::string name) const { return Sprite(source_, std::move(name)); }

  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.source_ == b.source_ && a.name_ == b.name_;
  }

 private:
  std::shared_ptr<const SpriteSource> source_;
  std::string name_;
};

// What components declare for a sprite field.
using SpriteRef = Sprite;

// A sprite field's JSON is the sprite's resource path, or null for none. Reading
// checks that content/<path>.svg exists and can be read (FieldError "no sprite
// \"X\"" otherwise); writing gives the path back.
template <>
struct FieldCodec<Sprite> {
  static constexpr const char* kName = "sprite";
  static void Read(Sprite& v, const nlohmann::json& j, FieldReader& r);
  static nlohmann::json Write(const Sprite& v, FieldWriter&);
  static void Copy(const Sprite& s, Sprite& d, const CloneMap&) { d = s; }
  static std::string Text(const Sprite& v) { return v ? v.Name() : "null"; }
};

}  // namespace yoink
