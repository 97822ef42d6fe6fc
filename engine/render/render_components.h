#pragma once
// Registers the rendering components (Camera, SpriteRenderer, LineRenderer,
// ArmMeshRenderer, ParticleEffect) so scene files can name them.

namespace yoink {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace yoink
