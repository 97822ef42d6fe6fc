#pragma once
// TweenAnimation: a tween authored in a scene or level file, on the object it
// animates or pointing at another one.
//
//   {"type": "TweenAnimation", "fields": {"id": "Out", "animationType": "Scale",
//     "endValue": [1, 1, 1], "duration": 0.5, "ease": "OutBack", "autoPlay": false}}
//
// The tween is made when the component starts (paused unless autoPlay) and
// carries `id`, so TweenManager::Restart("Out") / Play / Pause reach it with every
// other tween of that id, and RestartById(host, id) reaches the ones on one
// object. Unless autoKill is set it stays alive when it finishes, so it can be
// restarted (rewinding to its start value) any number of times. It dies with the
// component and, like every tween, with its target.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace yoink {

enum class TweenAnimationType {
  Move,           // world position to endValue
  LocalMove,      // local position to endValue
  Scale,          // local scale to endValue
  Rotate,         // world Euler angles (degrees) to endValue
  LocalRotate,    // local Euler angles (degrees) to endValue
  Fade,           // alpha of the first colour target to endFloat
  Color,          // colour of the first colour target to endColor
  PunchPosition,  // punch of endValue (vibrato, elasticity)
  PunchScale,
  PunchRotation,
  ShakePosition,  // shake of strength endValue (vibrato, randomness)
  ShakeScale,
  ShakeRotation,
};

class TweenAnimation : public Component {
  YOINK_COMPONENT(TweenAnimation)

 public:
  static void Describe(TypeBuilder<TweenAnimation>& t);

  // ---- authored fields
  std::string id;
  TweenAnimationType animationType = TweenAnimationType::Move;
  Ref<GameObject> target;  // none: this component's object
  glm::vec3 endValue{0.0f};
  float endFloat = 0.0f;
  Color endColor = Color::White();
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = kDefaultEase;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool isRelative = false;
  bool isFrom = false;  // from the end value to the value the target has when the tween is made
  bool ignoreTimeScale = false;
  bool autoPlay = true;
  bool autoKill = false;
  int vibrato = 10;
  float elasticity = 1.0f;
  float randomness = 90.0f;

  // ---- control (also callable by name from scenes and buttons). Play and
  // Restart make the tween again when it is gone (auto-killed or killed).
  void Play();
  void Pause();
  void Restart();
  void Complete();
  void Kill();

  // The tween, while there is one.
  TweenHandle Tween() const { return tween_; }

  // Restarts every TweenAnimation on `host` with this id; returns how many.
  static int RestartById(GameObject& host, std::string_view id);

  void Start() override;
  void OnDestroy() override;

 private:
  TweenHandle Build();

  TweenHandle tween_;
};

}  // namespace yoink

YOINK_ENUM(yoink::TweenAnimationType, "Move", "LocalMove", "Scale", "Rotate", "LocalRotate", "Fade", "Color",
           "PunchPosition", "PunchScale", "PunchRotation", "ShakePosition", "ShakeScale", "ShakeRotation");
