#pragma once
// The building blocks of the publisher services' own screens (the house ad, the
// consent dialog, the cross-promotion banner), in the game's look: cream panels
// with a thick plum outline and a flat shadow below, orange buttons, rounded
// Comfortaa and Quicksand type. They are built in code, so they show whatever the
// main scene holds (or with no scene at all).
//
// Sizes and positions are in reference-canvas units (1080x1920). Each builder
// returns the object it made; call them inside one construction batch so nothing
// wakes half built.

#include "engine/core/color.h"
#include "engine/ui/ui_types.h"

#include <glm/vec2.hpp>

#include <string>

namespace yoink {

class Button;
class GameObject;
class Scene;
class Text;

namespace overlay {

inline constexpr Color kCream = Color::FromBytes(0xFF, 0xF6, 0xE5);
inline constexpr Color kPlum = Color::FromBytes(0x3D, 0x2B, 0x4F);
inline constexpr Color kOrange = Color::FromBytes(0xF2, 0x8C, 0x38);
inline constexpr Color kYellow = Color::FromBytes(0xFF, 0xC9, 0x3C);
inline constexpr Color kSkin = Color::FromBytes(0xF6, 0xC5, 0x9B);
inline constexpr Color kSky = Color::FromBytes(0x4F, 0xA3, 0xE0);
inline constexpr Color kGrey = Color::FromBytes(0x9A, 0xA0, 0xA6);
inline constexpr Color kShadow = Color::FromBytes(0x3D, 0x2B, 0x4F, 90);
inline constexpr float kOutline = 8.0f;

// Where a rectangle sits in its parent: anchored at `anchor` (a point, 0..1 from the
// bottom-left), its centre `offset` from it, `size` big. `stretch` spans the parent.
struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f};
  bool stretch = false;
};
inline Place Stretch() { return Place{{0.5f, 0.5f}, {0, 0}, {0, 0}, true}; }
inline Place At(glm::vec2 offset, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) { return Place{anchor, offset, size}; }

// A root canvas over the whole view, drawn and hit above canvases of lower `sortingOrder`.
GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder);
// A plain colour block. `hit` false lets the pointer through it.
GameObject* MakeBlock(Scene& scene, GameObject* parent, const std::string& name, const Place& place, Color color,
                      bool hit = true);
// A cream panel with a plum outline and a flat shadow; returns the cream face, which
// children go into.
GameObject* MakePanel(Scene& scene, GameObject* parent, const std::string& name, const Place& place,
                      Color face = kCream);
Text* MakeLabel(Scene& scene, GameObject* parent, const std::string& name, const Place& place, const std::string& text,
                int fontSize, Color color, bool bold = true, TextAnchor alignment = TextAnchor::MiddleCenter,
                const std::string& font = "Comfortaa");
// An outlined button with its label centred on it; the label is what `click TEXT` finds.
Button* MakeButton(Scene& scene, GameObject* parent, const std::string& name, const Place& place,
                   const std::string& label, Color face = kOrange, Color labelColor = Color::White(), int fontSize = 64);

}  // namespace overlay
}  // namespace yoink
