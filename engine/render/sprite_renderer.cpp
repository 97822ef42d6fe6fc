/*
 * Swaps the sprite by resource name and passes the current one to the render context with its
 * world matrix, tint and flips.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "engine/resources/resources.h"

#include "engine/core/game_object.h"
#include "engine/render/render_context.h"

namespace yoink {

void SpriteRenderer::SetBoneSpriteName(const std::string& name) {
  // A key that repeats the current name returns here, which spares the source lookup and keeps the
  // existing Sprite.
  if (name == sprite.Name()) return;
  std::string error;
  auto source = FindSpriteSource(GetEngine().GetResources().ContentDir(), name, &error);
  if (!source) {
    GetEngine().GetLog().Error("{} on {}: {}", Type().name, Object().Name(), error);
    return;
  }
  sprite = Sprite(std::move(source), name);
}

void SpriteRenderer::Draw(RenderContext& rc) {
  if (!sprite || color.a <= 0) return;
  rc.DrawSprite(sprite, GetTransform().LocalToWorld(), color, flipX, flipY);
}

}  // namespace yoink
