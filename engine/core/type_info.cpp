/*
 * Looks up fields and methods by exact name, first match winning, and tests derivation along the
 * base pointers.
 */
#include "engine/core/type_info.h"

namespace yoink {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const MethodInfo& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Compares addresses, not names, so each type needs a single TypeInfo.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

}  // namespace yoink
