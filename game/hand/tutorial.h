#pragma once
// Tutorial: the drag tutorial, an animated pointing hand that presses at the
// first of its points, drags through the others in order, releases and starts
// again, showing the gesture. It loops for as long as it is enabled; disabling
// and enabling it starts over (0.3 s pause, then the press).
//
// The pointing hand is `animMe`, a skeleton with the animations "click" and
// "release", on a child of the tutorial object (hidden between gestures); the
// tutorial object itself moves.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace yoink {

class SkeletonAnimation;

class Tutorial : public Component {
  YOINK_COMPONENT(Tutorial)
 public:
  static void Describe(TypeBuilder<Tutorial>& t);

  static constexpr float kFirstPause = 0.3f;    // enabled -> press
  static constexpr float kPressTime = 0.85f;    // press -> drag
  static constexpr float kReleaseShow = 0.6f;   // release -> hidden
  static constexpr float kRestPause = 1.0f;     // hidden -> next press

  int idmove = 0;                       // the point headed for
  std::vector<Ref<GameObject>> posMove; // the gesture's points; the first is the press
  float speednow = 5;                   // units per second
  Ref<GameObject> target;               // the point being moved to
  bool move = false;
  Ref<SkeletonAnimation> animMe;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The press at the first point (the loop's step 2).
  void Press();

 private:
  void ShowPointer(bool on);
  void Release();
};

}  // namespace yoink
