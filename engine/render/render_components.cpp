/*
 * Hands six component types to the registry it is given, one Register call per type; the includes
 * supply the full class definitions that those template calls are made with, WorldClip among them.
 */
#include "engine/render/render_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_clip.h"

namespace yoink {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<SpriteRenderer>();
  registry.Register<LineRenderer>();
  registry.Register<ArmMeshRenderer>();
  registry.Register<ParticleEffect>();
  registry.Register<WorldClip>();
}

}  // namespace yoink
