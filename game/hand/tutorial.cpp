/*
 * Plays the drag gesture as a loop of delayed callbacks with per-frame movement between them.
 * OnEnable schedules Press, Press schedules the move flag, Update walks through the points while
 * that flag is set, and Release clears it and schedules the next Press.
 */
#include "game/hand/tutorial.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/flow/task_util.h"

#include <glm/geometric.hpp>

namespace yoink {

namespace {
constexpr float kReached = 0.05f;
}

void Tutorial::Describe(TypeBuilder<Tutorial>& t) {
  t.Field("posMove", &Tutorial::posMove)
      .Field("speednow", &Tutorial::speednow)
      .Field("animMe", &Tutorial::animMe)
      .Method("Press", &Tutorial::Press);
}

void Tutorial::OnEnable() {
  ShowPointer(false);
  if (!posMove.empty() && posMove[0]) GetTransform().SetPosition(posMove[0]->GetTransform().Position());
  move = false;
  idmove = 0;
  TaskUtil::Delay(this, [this] { Press(); }, kFirstPause);
}

void Tutorial::OnDisable() {
  // A tutorial switched off mid-gesture starts over when it is switched on again.
  StopAllRoutines();
  move = false;
}

void Tutorial::Press() {
  // Without a first point nothing further is scheduled, so the loop ends here.
  if (posMove.empty() || !posMove[0]) return;
  GetTransform().SetPosition(posMove[0]->GetTransform().Position());
  ShowPointer(true);
  if (animMe) animMe->SetAnimation(0, "click", false);
  idmove = 1;
  // A gesture with one point leaves target empty, and Update releases on its first moving frame.
  target = idmove < static_cast<int>(posMove.size()) ? posMove[static_cast<size_t>(idmove)] : Ref<GameObject>();
  TaskUtil::Delay(this, [this] { move = true; }, kPressTime);
}

void Tutorial::Update() {
  if (!move) return;
  ShowPointer(true);
  if (!target) {
    Release();
    return;
  }
  glm::vec3 p = GetTransform().Position();
  glm::vec3 to = target->GetTransform().Position();
  p.z = to.z = 0;
  float step = speednow * GetEngine().GetTime().deltaTime;
  glm::vec3 gap = to - p;
  float d = glm::length(gap);
  // At speed 5 and a 0.02 s frame the step is 0.1, so a gap of 0.08 lands exactly on the point.
  // Taking this branch at zero distance also avoids dividing by zero.
  GetTransform().SetPosition(d <= step ? to : p + gap / d * step);
  if (glm::length(to - GetTransform().Position()) >= kReached) return;
  ++idmove;
  if (idmove < static_cast<int>(posMove.size()))
    target = posMove[static_cast<size_t>(idmove)];
  else
    Release();
}

void Tutorial::Release() {
  move = false;
  if (animMe) animMe->SetAnimation(0, "release", false);
  // The delays are nested, so the next press comes 0.6 + 1.0 = 1.6 s after the release.
  TaskUtil::Delay(this, [this] {
    ShowPointer(false);
    TaskUtil::Delay(this, [this] { Press(); }, kRestPause);
  }, kReleaseShow);
}

void Tutorial::ShowPointer(bool on) {
  if (!animMe) return;
  GameObject& pointer = animMe->Object();
  // The pointing hand sits on a child; a skeleton on the tutorial object itself stays put.
  if (&pointer != &Object() && pointer.ActiveSelf() != on) pointer.SetActive(on);
}

}  // namespace yoink
