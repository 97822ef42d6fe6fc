#pragma once
// The headless and window renderer's caches: sprite rasters by size, text
// textures and layouts by text and style, and turned copies of sprites, each
// freed after going unused for a while and trimmed to a memory budget, oldest
// drawn first. Pure bookkeeping apart from freeing textures.

#include "engine/render/pixels.h"
#include "engine/render/sprite_library.h"
#include "engine/render/text_layout.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Texture;

namespace yoink {

using pixels::SpanImage;

inline constexpr uint64_t kSpriteIdleFrames = 600;  // rasterised sizes unused this long are freed
inline constexpr uint64_t kTextIdleFrames = 120;
inline constexpr uint64_t kTurnedIdleFrames = 120;
// However busy the frames, the caches hold at most this much; past it the
// entries drawn longest ago go first (never one drawn in the last frame).
inline constexpr size_t kSpriteBytes = size_t{40} << 20;
inline constexpr size_t kTextBytes = size_t{8} << 20;
inline constexpr size_t kTurnedBytes = size_t{8} << 20;
inline constexpr size_t kLayoutCount = 4096;

// Rasterised sizes snap to steps of about 1/16 of their size, so a sprite whose
// scale is being tweened reuses a few textures instead of making one per frame.
inline int Bucket(float pixels) {
  // A size that is (nearly) whole is used as it is: sprites at rest then copy 1:1.
  if (float whole = std::round(pixels); std::abs(pixels - whole) < 0.05f && whole >= 1 && whole <= 4096)
    return static_cast<int>(whole);
  int n = std::max(1, static_cast<int>(std::ceil(pixels - 0.01f)));
  n = std::min(n, 4096);
  int pow2 = 1;
  while (pow2 * 2 <= n) pow2 *= 2;
  int step = std::max(1, pow2 / 16);
  return (n + step - 1) / step * step;
}

struct RasterKey {
  const SpriteSource* source;
  int w, h;
  bool operator==(const RasterKey&) const = default;
};
struct RasterKeyHash {
  size_t operator()(const RasterKey& k) const {
    return std::hash<const void*>()(k.source) ^ (static_cast<size_t>(k.w) * 73856093u) ^ (static_cast<size_t>(k.h) * 19349663u);
  }
};
struct RasterEntry {
  std::shared_ptr<const SpriteSource> keep;  // the key's pointer stays valid while cached
  SDL_Texture* texture = nullptr;
  // Headless only: the picture premultiplied (ARGB), with a clear border one
  // texel wide, for the turned, mirrored and resized copies drawn without SDL.
  std::vector<uint32_t> premultiplied;
  SpanImage spans;  // over `premultiplied`, inside the border
  int w = 0, h = 0;
  uint64_t lastFrame = 0;
};
struct TextEntry {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  uint64_t lastFrame = 0;
};
// A sprite turned (or mirrored, or resized) as drawn with its corner on a whole
// pixel: its raster and the two edge vectors in 1/256 pixel.
struct TurnKey {
  RasterKey raster;
  int32_t ax, ay, bx, by;
  bool operator==(const TurnKey&) const = default;
};
struct TurnKeyHash {
  size_t operator()(const TurnKey& k) const {
    size_t h = RasterKeyHash()(k.raster);
    for (int32_t v : {k.ax, k.ay, k.bx, k.by}) h = h * 1000003u ^ static_cast<size_t>(static_cast<uint32_t>(v));
    return h;
  }
};
struct TurnedEntry {
  std::shared_ptr<const SpriteSource> keep;
  std::vector<uint32_t> pixels;  // empty until the same turn is drawn on a second frame
  SpanImage spans;
  glm::ivec2 origin{0};  // of the pixels, from the sprite's corner
  uint64_t firstFrame = 0, lastFrame = 0;
};
struct LayoutEntry {
  TextLayout layout;
  uint64_t lastFrame = 0;
};
// Drops the entries of `cache` drawn longest ago until what `size` counts of
// the rest fits `budget`. Entries drawn in the frame just ended stay.
template <class Cache, class Size, class Drop>
void TrimToBudget(Cache& cache, size_t budget, uint64_t frame, Size size, Drop drop) {
  size_t total = 0;
  for (const auto& kv : cache) total += size(kv.second);
  if (total <= budget) return;
  std::vector<typename Cache::iterator> byAge;
  byAge.reserve(cache.size());
  for (auto it = cache.begin(); it != cache.end(); ++it) byAge.push_back(it);
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a->second.lastFrame < b->second.lastFrame; });
  for (auto it : byAge) {
    if (total <= budget || frame - it->second.lastFrame <= 1) break;
    total -= size(it->second);
    drop(it->second);
    cache.erase(it);
  }
}


struct RenderCaches {
  std::unordered_map<RasterKey, RasterEntry, RasterKeyHash> rasters;
  std::unordered_map<std::string, TextEntry> texts;
  std::unordered_map<std::string, LayoutEntry> layouts;
  std::unordered_map<TurnKey, TurnedEntry, TurnKeyHash> turned;

  // At the start of frame `frame`: frees what has gone unused too long, then
  // trims each cache to its budget.
  void Age(uint64_t frame);
  // Destroys every cached texture and forgets the rasters and texts; call it
  // while the SDL renderer that made them is still open.
  void ReleaseTextures();
};

}  // namespace yoink
