#pragma once
// An RGBA colour with float channels in 0..1, as sprites, images and texts use it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yoink {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color FromBytes(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  // "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
  static std::optional<Color> FromHex(std::string_view hex);
  std::string ToHex() const;  // "#RRGGBBAA"

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace yoink
