#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_context.h"

namespace yoink {

void SpriteRenderer::Draw(RenderContext& rc) {
  if (!sprite || color.a <= 0) return;
  rc.DrawSprite(sprite, GetTransform().LocalToWorld(), color, flipX, flipY);
}

}  // namespace yoink
