/*
 * Drives the shuttle as a small state machine: Update moves toward target while contacMove is on,
 * and calls Reverse on arrival. Reverse switches contacMove off, swaps the target and starts a
 * delay that switches it on again. Start makes the first choice of target after the same delay.
 */
#include "game/level_objects/move_trap.h"

#include "engine/core/engine.h"
#include "game/flow/task_util.h"
#include "game/level_objects/level_object_check.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace yoink {

namespace {
// At speed 2 the spin is 500 degrees a second.
constexpr float kSpinDegreesPerSpeed = 250.0f;  // degrees a second per unit of speed
constexpr float kArrived = 0.005f;              // close enough to an end to turn round
}  // namespace

void MoveTrap::Describe(TypeBuilder<MoveTrap>& t) {
  t.Field("pos1", &MoveTrap::pos1)
      .Field("pos2", &MoveTrap::pos2)
      .Field("target", &MoveTrap::target)
      .Field("speed", &MoveTrap::speed)
      .Field("timeDelay", &MoveTrap::timeDelay)
      .Field("trapMove", &MoveTrap::trapMove)
      .Field("trapRotate", &MoveTrap::trapRotate)
      .Field("contacRotate", &MoveTrap::contacRotate)
      .Field("contacMove", &MoveTrap::contacMove)
      .Field("contacScale", &MoveTrap::contacScale)
      .Field("objectScale", &MoveTrap::objectScale)
      .Field("dir", &MoveTrap::dir)
      .Field("traffiLight", &MoveTrap::traffiLight)
      .Method("Reverse", &MoveTrap::Reverse);
}

void MoveTrap::Start() {
  TaskUtil::Delay(this, [this] {
    // Leaving here also skips the first-child fallback below, so an object that spins without
    // moving needs trapMove set in the level file.
    if (!contacMove) return;
    if (!trapMove && GetTransform().ChildCount() > 0) trapMove = &GetTransform().GetChild(0)->Owner();
    if (!pos1 || !pos2)
      ReportLevelObjectError(*this, !pos1 ? "pos1" : "pos2", "is not set; the shuttle stays put");
    target = pos2;
    dir = 1;
    if (traffiLight) traffiLight->SetActive(true);
  }, timeDelay);
}

void MoveTrap::Update() {
  if (!trapMove) return;
  float dt = GetEngine().GetTime().deltaTime;
  if (contacRotate) {
    GameObject* spun = trapRotate ? trapRotate.Get() : trapMove.Get();
    Transform& t = spun->GetTransform();
    // dir carries the sign, so the spin turns the other way as soon as Reverse runs, before the
    // pause is over.
    float degrees = speed * static_cast<float>(dir) * kSpinDegreesPerSpeed * dt;
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
  }
  if (contacMove && target) {
    Transform& t = trapMove->GetTransform();
    glm::vec3 from = t.Position();
    glm::vec3 to = target->GetTransform().Position();
    glm::vec3 d = to - from;
    float len = glm::length(d);
    float step = speed * dt;
    // The step is clamped to the end point: with 0.03 units left and a step of 0.04 it lands
    // exactly on it. The zero test avoids dividing by a zero length.
    glm::vec3 next = len <= step || len == 0.0f ? to : from + d / len * step;
    next.z = 0;
    t.SetPosition(next);
    // Arrival is measured in x and y, since the trap is held at z 0 and an end with another z
    // would otherwise never count as reached.
    glm::vec3 left = to - next;
    left.z = 0;
    if (glm::length(left) < kArrived) Reverse();
  }
}

void MoveTrap::Reverse() {
  if (traffiLight) traffiLight->SetActive(false);
  // Switched off before the delay so that Update cannot move the trap, or call Reverse again,
  // during the pause.
  contacMove = false;
  if (target == pos1) {
    target = pos2;
    dir = 1;
  } else {
    target = pos1;
    dir = -1;
  }
  if (contacScale && objectScale) {
    Transform& t = objectScale->GetTransform();
    glm::vec3 s = t.LocalScale();
    t.SetLocalScale({-s.x, s.y, s.z});
  }
  TaskUtil::Delay(this, [this] {
    if (traffiLight) traffiLight->SetActive(true);
    contacMove = true;
  }, timeDelay);
}

}  // namespace yoink
