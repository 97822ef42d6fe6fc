#pragma once
// Small endless motions for level props and UI elements, each set up with a
// few numbers in the level file:
//   Rotate          turns the object by `rotateAngle` degrees about its own axes
//                   every frame (a fan, a saw blade drawn apart from its trap)
//   RotateMovement  turns a UI element (or the object itself) by `rotationSpeed`
//                   degrees about the view axis every frame
//   RotateYoyo      swings the object `angle` degrees either side of where it
//                   started (plus `offset`), a sine of real time at `speed`
//   ScaleMovement   breathes the object's x and y scale between `offset` ±
//                   `scale` / 2, a sine of real time at `speed`
// Per frame means the speed follows the frame rate, as the props were tuned for.
// The swings run on real time, so they keep moving while the game is paused.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <glm/vec3.hpp>

namespace yoink {

class RectTransform;

class Rotate : public Component {
  YOINK_COMPONENT(Rotate)
 public:
  static void Describe(TypeBuilder<Rotate>& t);
  glm::vec3 rotateAngle{0.0f};
  void Update() override;
};

class RotateMovement : public Component {
  YOINK_COMPONENT(RotateMovement)
 public:
  static void Describe(TypeBuilder<RotateMovement>& t);
  float rotationSpeed = 0.1f;
  Ref<RectTransform> moveObject;  // taken at start; none: the object itself turns
  void Start() override;
  void Update() override;
};

class RotateYoyo : public Component {
  YOINK_COMPONENT(RotateYoyo)
 public:
  static void Describe(TypeBuilder<RotateYoyo>& t);
  float speed = 5;
  float angle = 45;
  float offset = 0;
  glm::vec3 currentEulerAngles{0.0f};  // the rotation at start
  glm::vec3 newEulerAngles{0.0f};
  void Start() override;
  void Update() override;
};

class ScaleMovement : public Component {
  YOINK_COMPONENT(ScaleMovement)
 public:
  static void Describe(TypeBuilder<ScaleMovement>& t);
  float speed = 5;
  float scale = 0.1f;
  float offset = 1;
  void Update() override;
};

}  // namespace yoink
