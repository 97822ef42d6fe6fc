/*
 * Finds an object's scene path by climbing its parents and prepending names, so Saw under Level
 * grows from /Saw to /Level/Saw, then logs one error with it.
 */
#include "game/level_objects/level_object_check.h"

#include "engine/core/engine.h"

namespace yoink {

std::string ObjectPath(const GameObject& obj) {
  std::string path = "/" + obj.Name();
  for (const GameObject* p = obj.Parent(); p; p = p->Parent()) path = "/" + p->Name() + path;
  return path;
}

void ReportLevelObjectError(const Component& c, std::string_view field, std::string_view what) {
  c.GetEngine().GetLog().Error("level object {}: {}.{}: {}", ObjectPath(c.Object()), c.Type().name, field, what);
}

}  // namespace yoink
