#pragma once
// Small value types the UI widgets share: rectangles, alignments, paddings.
//
// UI world space: pixels of the game view, origin at its bottom-left corner,
// y up. A root canvas spans it, so a UI object's Transform position is where it
// shows on screen.

#include "engine/core/field_codec.h"

#include <glm/vec2.hpp>

namespace yoink {

// A rectangle by its minimum corner and size. RectTransform::Rect() gives it in
// the object's local space, where the pivot is the origin.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

// Where content sits in its box, row by row from the top-left.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Space kept free inside a layout group's rectangle, in canvas units.
// JSON: [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  friend bool operator==(const Padding&, const Padding&) = default;
};

}  // namespace yoink

YOINK_ENUM(yoink::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
           "LowerLeft", "LowerCenter", "LowerRight");

namespace yoink {

template <>
struct FieldCodec<Padding> {
  static constexpr const char* kName = "padding";
  static void Read(Padding& v, const nlohmann::json& j, FieldReader&) {
    const char* what = "a padding [left, right, top, bottom]";
    if (j.is_array() && j.size() == 4) {
      v = {detail::Number(j[0], what), detail::Number(j[1], what), detail::Number(j[2], what), detail::Number(j[3], what)};
      return;
    }
    if (j.is_object()) {
      Padding p;
      for (auto& [key, value] : j.items()) {
        float n = detail::Number(value, what);
        if (key == "left") p.left = n;
        else if (key == "right") p.right = n;
        else if (key == "top") p.top = n;
        else if (key == "bottom") p.bottom = n;
        else throw FieldError(fmt::format("unknown padding side \"{}\" (left, right, top, bottom)", key));
      }
      v = p;
      return;
    }
    detail::Expected(what, j);
  }
  static nlohmann::json Write(const Padding& v, FieldWriter&) { return {v.left, v.right, v.top, v.bottom}; }
  static void Copy(const Padding& s, Padding& d, const CloneMap&) { d = s; }
  static std::string Text(const Padding& v) { return fmt::format("[{}, {}, {}, {}]", v.left, v.right, v.top, v.bottom); }
};

}  // namespace yoink
