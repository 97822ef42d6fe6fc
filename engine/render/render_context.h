#pragma once
// RenderContext: what every drawable draws through (sprite, line, arm and
// particle renderers in the world; images, texts and buttons on the canvas).
// The Renderer hands one to each drawable and overlay during its Render hook;
// it is valid only for that call: keep no pointer to it.
//
//   void MyOverlay(RenderContext& rc) {
//     rc.SetSpace(DrawSpace::Canvas);                       // 1080x1920 canvas, y down
//     rc.FillRect({40, 40, 400, 120}, Color::FromBytes(61, 43, 79));
//     rc.DrawSprite(icon, {60, 50, 100, 100});              // stretched into the rect
//     TextStyle st; st.font.size = 64; st.align = TextAlign::Center;
//     rc.DrawText("Level <b>12</b>", st, {40, 40, 400, 120}, Color::White());
//     rc.PushClip({0, 300, 1080, 1200});                    // scroll view
//     ...
//     rc.PopClip();
//   }
//
// Spaces. World: world units, y up, seen through the main camera. Canvas:
// canvas pixels (CanvasSize(), 1080x1920 by default), origin at the top-left of
// the letterboxed game view, y down. SetSpace applies to the draws that follow.
// Every draw blends over what is there (straight alpha); draws appear in call order.
//
// Colours multiply: a sprite's pixels by the tint, a vertex colour as given.

#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <string_view>

namespace yoink {

// An axis-aligned rectangle: x, y is its corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + w, y + h}; }
  glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class DrawSpace { World, Canvas };

struct DrawVertex {
  glm::vec2 position{0};  // in the current space
  Color color;
  glm::vec2 uv{0};        // 0..1 over the sprite (ignored when drawing untextured)
};

class RenderContext {
 public:
  virtual ~RenderContext() = default;

  virtual void SetSpace(DrawSpace space) = 0;
  virtual DrawSpace Space() const = 0;
  // Output pixels per unit of the current space (for choosing detail levels).
  virtual float PixelsPerUnit() const = 0;
  // The canvas size in canvas pixels.
  virtual glm::vec2 CanvasSize() const = 0;

  // The sprite's quad (its WorldSize around its pivot, in sprite-local units) put
  // through `model` into the current space: a transform's LocalToWorld draws it
  // where a SpriteRenderer would. Flips mirror it about its pivot.
  virtual void DrawSprite(const Sprite& sprite, const glm::mat4& model, Color tint = Color::White(),
                          bool flipX = false, bool flipY = false) = 0;
  // The sprite stretched to fill `dest` (current space). Flips mirror it in the rect.
  virtual void DrawSprite(const Sprite& sprite, const Rect& dest, Color tint = Color::White(),
                          bool flipX = false, bool flipY = false) = 0;

  virtual void FillRect(const Rect& rect, Color color) = 0;

  // Triangles with per-vertex colours; with a sprite, textured by it (uv 0..1
  // over the whole picture, v down) and modulated by the vertex colours.
  // Triangles that overlap blend twice: use DrawPolyline for strokes.
  virtual void DrawTriangles(std::span<const DrawVertex> vertices, std::span<const int> indices,
                             const Sprite* texture = nullptr) = 0;

  // A stroke through `points` with round joins and round caps, antialiased.
  // `widths` and `colors` hold one value (the whole line) or one per point
  // (interpolated along the line). The stroke is drawn as one shape: where it
  // overlaps itself a semi-transparent colour is not darkened.
  virtual void DrawPolyline(std::span<const glm::vec2> points, std::span<const float> widths,
                            std::span<const Color> colors) = 0;
  // A filled, antialiased circle.
  virtual void FillCircle(glm::vec2 center, float radius, Color color) = 0;

  // Text laid out in `box` (see text_layout.h). Font sizes are in units of the
  // current space. In world space (y up) the box's x, y is its top-left corner
  // and it extends right and down by w, h.
  virtual void DrawText(std::string_view text, const TextStyle& style, const Rect& box, Color color) = 0;
  // A layout made earlier (LayoutText or Layout below) drawn with its top-left at `topLeft`.
  virtual void DrawText(const TextLayout& layout, glm::vec2 topLeft, Color color) = 0;
  virtual TextLayout Layout(std::string_view text, const TextStyle& style, glm::vec2 boxSize) = 0;

  // Clips the draws that follow to `rect` (current space, axis-aligned), within
  // any clip already pushed. Every PushClip needs its PopClip in the same call.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace yoink
