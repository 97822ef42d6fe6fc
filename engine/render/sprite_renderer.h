#pragma once
// SpriteRenderer: draws a sprite at its object's transform: the sprite's world
// size (scaled by the transform) around its pivot, turned by the rotation about
// z, tinted by `color` (alpha fades it). Flips mirror it about the pivot.

#include "engine/anim/bone_sprite.h"
#include "engine/core/color_target.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace yoink {

class SpriteRenderer : public Drawable, public ColorTarget, public BoneSprite {
  YOINK_COMPONENT(SpriteRenderer)
 public:
  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  static void Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Base<Drawable>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
  }

  const Sprite& GetSprite() const { return sprite; }
  void SetSprite(Sprite s) { sprite = std::move(s); }

  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }

  // Skeleton sprite keys swap the picture by resource path; an unknown one is
  // logged and the picture kept.
  std::string BoneSpriteName() const override { return sprite.Name(); }
  void SetBoneSpriteName(const std::string& name) override;

  void Draw(RenderContext& rc) override;
};

}  // namespace yoink
