#pragma once
// DarkCover: the black cover of a dark level, drawn with a soft round opening
// around each light (the halos on the hand and on the target) through which
// the level shows: clear near the light, fading to the full cover at its edge.
//
// It sits on the cover object next to the SpriteRenderer that the dark-mode
// controller fades (`shade`, left disabled so it draws nothing itself): the
// cover takes that renderer's colour and alpha, and covers that renderer's
// sprite rectangle (the object's transform, without rotation).
//
// `lights` are set by the dark-mode controller; a light's radius is
// `lightRadius` world units times its object's world scale (x), so a halo
// prefab scaled up lights a wider disc. Missing lights are skipped.

#include "engine/core/ref.h"
#include "engine/render/drawable.h"

#include <glm/vec2.hpp>

#include <span>
#include <vector>

namespace yoink {

class SpriteRenderer;

class DarkCover : public Drawable {
  YOINK_COMPONENT(DarkCover)
 public:
  static void Describe(TypeBuilder<DarkCover>& t);

  Ref<SpriteRenderer> shade;
  float lightRadius = 1.8f;
  // The share of a light's radius that is fully clear; the rest fades to black.
  float clearShare = 0.45f;
  std::vector<Ref<GameObject>> lights;

  struct Light {
    glm::vec2 centre;
    float radius;
  };
  // How much of the cover shows at `p`: 0 in a light's clear middle, rising
  // smoothly to 1 at its edge and beyond; the clearest light counts.
  static float CoverAt(glm::vec2 p, std::span<const Light> lights, float clearShare);
  // The lights as they stand now (centre and radius in world units).
  std::vector<Light> CurrentLights() const;

  void Draw(RenderContext& rc) override;
};

}  // namespace yoink
