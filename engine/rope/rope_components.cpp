/*
 * Passes each rope component type to the caller's registry by its own template call, so a new type
 * needs another.
 */
#include "engine/rope/rope_components.h"

#include "engine/core/component_registry.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"

namespace yoink {

void RegisterRopeComponents(ComponentRegistry& registry) {
  registry.Register<Rope>();
  registry.Register<RopePiece>();
}

}  // namespace yoink
