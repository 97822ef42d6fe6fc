#pragma once
// How level objects report a value a level file should have given them: one
// error line naming the object (by its path in the scene), the component, the
// field and what is wrong, e.g.
//   "level object /Level/Saw: MoveTrap.pos2: is not set; the saw stays put".
// The object then does the safe thing (usually nothing) instead of crashing.

#include <string>
#include <string_view>

namespace yoink {

class Component;
class GameObject;

// "/Parent/Child" from the scene root.
std::string ObjectPath(const GameObject& obj);
void ReportLevelObjectError(const Component& c, std::string_view field, std::string_view what);

}  // namespace yoink
