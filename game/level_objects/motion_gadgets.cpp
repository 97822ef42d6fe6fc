/*
 * Turns and scales props from their Update methods in two ways. The two rotators multiply a small
 * turn onto the current rotation, so theirs adds up frame by frame. The two swings compute an
 * absolute value from the clock, so a skipped frame causes no drift.
 */
#include "game/level_objects/motion_gadgets.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace yoink {

namespace {
float RealTime(const Component& c) { return static_cast<float>(c.GetEngine().GetTime().unscaledTime); }
}  // namespace

void Rotate::Describe(TypeBuilder<Rotate>& t) { t.Field("rotateAngle", &Rotate::rotateAngle); }

void Rotate::Update() {
  Transform& tr = GetTransform();
  // Multiplying on the right applies the step in the object's own, already turned axes.
  tr.SetLocalRotation(tr.LocalRotation() * glm::quat(glm::radians(rotateAngle)));
}

void RotateMovement::Describe(TypeBuilder<RotateMovement>& t) {
  t.Field("rotationSpeed", &RotateMovement::rotationSpeed).Field("moveObject", &RotateMovement::moveObject);
}

// This replaces any moveObject loaded from the level file, with null when the object has no
// RectTransform.
void RotateMovement::Start() { moveObject = GetComponent<RectTransform>(); }

void RotateMovement::Update() {
  Transform& tr = moveObject ? moveObject->GetTransform() : GetTransform();
  tr.SetLocalRotation(tr.LocalRotation() * glm::angleAxis(glm::radians(rotationSpeed), glm::vec3(0, 0, 1)));
}

void RotateYoyo::Describe(TypeBuilder<RotateYoyo>& t) {
  t.Field("speed", &RotateYoyo::speed)
      .Field("angle", &RotateYoyo::angle)
      .Field("offset", &RotateYoyo::offset)
      .Field("currentEulerAngles", &RotateYoyo::currentEulerAngles)
      .Field("newEulerAngles", &RotateYoyo::newEulerAngles);
}

void RotateYoyo::Start() { currentEulerAngles = GetTransform().LocalEulerAngles(); }

void RotateYoyo::Update() {
  newEulerAngles = currentEulerAngles;
  // From a starting z of 10 with angle 45 and offset 0, z swings between -35 and 55.
  newEulerAngles.z = currentEulerAngles.z + offset + angle * std::sin(RealTime(*this) * speed);
  GetTransform().SetLocalEulerAngles(newEulerAngles);
}

void ScaleMovement::Describe(TypeBuilder<ScaleMovement>& t) {
  t.Field("speed", &ScaleMovement::speed).Field("scale", &ScaleMovement::scale).Field("offset", &ScaleMovement::offset);
}

void ScaleMovement::Update() {
  // With scale 0.1 and offset 1, a sine of -1, 0 and 1 gives 0.95, 1 and 1.05.
  const float s = offset + scale * (std::sin(RealTime(*this) * speed) + 1.0f) / 2.0f - scale / 2.0f;
  const glm::vec3 cur = GetTransform().LocalScale();
  GetTransform().SetLocalScale({s, s, cur.z});
}

}  // namespace yoink
