/*
 * Bounds the renderer's caches by freeing what has gone undrawn too long, then trimming the rest
 * to budget. Entries hold raw SDL textures that nothing frees by itself, so each path that drops a
 * raster or text destroys its texture first. Both steps judge age by lastFrame.
 */
#include "engine/render/render_caches.h"

#include <SDL.h>

namespace yoink {

void RenderCaches::Age(uint64_t frame) {
  std::erase_if(rasters, [&](auto& kv) {
    // Needs lastFrame to be no later than frame: the difference is unsigned and would wrap to a
    // huge idle time.
    if (frame - kv.second.lastFrame <= kSpriteIdleFrames) return false;
    SDL_DestroyTexture(kv.second.texture);
    return true;
  });
  std::erase_if(texts, [&](auto& kv) {
    if (frame - kv.second.lastFrame <= kTextIdleFrames) return false;
    SDL_DestroyTexture(kv.second.texture);
    return true;
  });
  std::erase_if(layouts, [&](auto& kv) { return frame - kv.second.lastFrame > kTextIdleFrames; });
  // Turns seen once are forgotten soon; kept ones go with the idle rasters.
  std::erase_if(turned, [&](auto& kv) {
    uint64_t idle = frame - kv.second.lastFrame;
    return kv.second.pixels.empty() ? idle > 2 : idle > kTurnedIdleFrames;
  });
  auto spansBytes = [](const SpanImage& s) {
    return s.runs.size() * sizeof(SpanImage::Run) + s.rowStart.size() * sizeof(int);
  };
  TrimToBudget(rasters, kSpriteBytes, frame,
               [&](const RasterEntry& e) {
                 return static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4 + e.premultiplied.size() * 4 + spansBytes(e.spans);
               },
               [](RasterEntry& e) { SDL_DestroyTexture(e.texture); });
  TrimToBudget(texts, kTextBytes, frame,
               [](const TextEntry& e) { return static_cast<size_t>(e.w) * static_cast<size_t>(e.h) * 4; },
               [](TextEntry& e) { SDL_DestroyTexture(e.texture); });
  TrimToBudget(turned, kTurnedBytes, frame,
               [&](const TurnedEntry& e) { return e.pixels.size() * 4 + spansBytes(e.spans); }, [](TurnedEntry&) {});
  // Each layout counts as 1, so this budget is a number of entries, not bytes.
  TrimToBudget(layouts, kLayoutCount, frame, [](const LayoutEntry&) { return size_t{1}; }, [](LayoutEntry&) {});
}

// Turned copies and layouts hold no SDL textures, so they stay cached.
void RenderCaches::ReleaseTextures() {
  for (auto& [k, r] : rasters) SDL_DestroyTexture(r.texture);
  for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
  rasters.clear();
  texts.clear();
}

}  // namespace yoink
