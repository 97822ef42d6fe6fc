#pragma once
// handHint: the level's hint path, a thin line drawn over the level along the
// route the hand should take to the target. Hidden until the player buys a hint
// (shown from the start on the first two levels); LevelContent::Hint shows and
// hides its object.
//
// The route is kept as the hint object's children, one per point, in order from
// the hand's start to the target (CheckHint). In a level whose hand is in
// hint-authoring mode, AddLine turns the route the hand walked back along into
// such children, so that the level can keep it.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/vec3.hpp>

namespace yoink {

class LineRenderer;

class handHint : public Component {
  YOINK_COMPONENT(handHint)
 public:
  static void Describe(TypeBuilder<handHint>& t);

  static constexpr float kWidth = 0.05f;

  Ref<LineRenderer> lineme;       // on the same object, found at start
  bool CheckHint = true;          // the line runs through the children
  Ref<GameObject> PosTarGet;      // authoring: the target
  glm::vec3 PosTarGetSave{0.0f};  // authoring: where the target was at start
  // Authoring: called after AddLine recorded a route (the hint recorder saves it).
  Callback<> onLineAdded;

  void Start() override;

  // Authoring: takes the walked polyline (hand's start last) as the route, reversed
  // so it runs from the target, with its first point on the target, and stores every
  // point as a child object. Null does nothing.
  void AddLine(LineRenderer* pos);

  // Lays the line through the children again (after the route was edited).
  void BuildFromChildren();
};

}  // namespace yoink
