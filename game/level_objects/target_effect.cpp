/*
 * Performs one of several reactions when its object is hit, chosen by target. Start prepares the
 * two modes that need colliders, and HitMe carries out the chosen effect. TARGET47 is the mode
 * that goes on afterwards: HitMe arms it through ContacDemTarget, and OnTriggerEnter then counts
 * the objects it swallows and may clear the hand's GameOver.
 */
#include "game/level_objects/target_effect.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/task_util.h"
#include "game/hand/drag_hand.h"
#include "game/level_objects/level_object_check.h"

#include <glm/gtc/quaternion.hpp>

namespace yoink {

namespace {
constexpr float kSwallow = 0.05f;  // seconds for a collected object to fly into the taken one
}

void TargetEffect::Describe(TypeBuilder<TargetEffect>& t) {
  t.Base<TrapGame>()
      .Field("target", &TargetEffect::target)
      .Field("spr", &TargetEffect::spr)
      .Field("Sprme", &TargetEffect::Sprme)
      .Field("nbtargetWin", &TargetEffect::nbtargetWin)
      .Field("ContacDemTarget", &TargetEffect::ContacDemTarget)
      .Field("demtarget", &TargetEffect::demtarget)
      .Field("Hand", &TargetEffect::Hand)
      .Field("boxme", &TargetEffect::boxme)
      .Field("objectShow", &TargetEffect::objectShow)
      .Field("objectOff", &TargetEffect::objectOff)
      .Field("skeletonShow", &TargetEffect::skeletonShow)
      .Field("skeletonOff", &TargetEffect::skeletonOff)
      .Field("objIns", &TargetEffect::objIns)
      .Field("BoxMeAll", &TargetEffect::BoxMeAll)
      .Field("nameAnim", &TargetEffect::nameAnim)
      .Field("skeSetAnim", &TargetEffect::skeSetAnim)
      .Method("HitMe", &TargetEffect::HitMe);
}

void TargetEffect::Start() {
  if (target == TARGET_ALL::OFFBOX) {
    // The colliders are gathered once here, so one added to the object later is not switched off
    // by HitMe.
    BoxMeAll.clear();
    for (Collider* c : Object().GetComponents<Collider>()) BoxMeAll.emplace_back(c);
  } else if (target == TARGET_ALL::TARGET47) {
    // The object's own collider replaces any boxme from the level file.
    boxme = Object().GetComponent<Collider>();
    if (!boxme) ReportLevelObjectError(*this, "boxme", "the collector has no collider; it cannot collect");
    if (!Hand) ReportLevelObjectError(*this, "Hand", "is not set; the collector cannot decide the outcome");
  }
}

// Hiding comes second, so an object in both lists ends up hidden.
void TargetEffect::ShowAndHide() {
  for (const Ref<GameObject>& o : objectShow)
    if (o) o->SetActive(true);
  for (const Ref<GameObject>& o : objectOff)
    if (o) o->SetActive(false);
}

void TargetEffect::SwitchAnimations() {
  for (size_t i = 0; i < skeSetAnim.size(); ++i) {
    if (!skeSetAnim[i]) continue;
    // The lists are matched by index, and each figure beyond the last name gets its own error
    // while the loop goes on.
    if (i >= nameAnim.size()) {
      ReportLevelObjectError(*this, "nameAnim",
                             fmt::format("has no name for skeSetAnim[{}]; that figure keeps its animation", i));
      continue;
    }
    if (nameAnim[i].empty()) continue;  // an empty name leaves the figure as it is
    skeSetAnim[i]->SetAnimation(0, nameAnim[i], false);
  }
}

void TargetEffect::HitMe() {
  switch (target) {
    case TARGET_ALL::DOIANH:
      if (Sprme)
        Sprme->SetSprite(spr);
      else
        ReportLevelObjectError(*this, "Sprme", "is not set; the picture stays");
      break;
    case TARGET_ALL::TARGET47:
      if (boxme) boxme->SetEnabled(true);  // the grab switched it off; it collects again
      if (Hand) Hand->GameOver = true;     // lost when the hand is back, unless enough are collected
      // From here on OnTriggerEnter counts; contacts before the first hit are ignored.
      ContacDemTarget = true;
      break;
    case TARGET_ALL::ACTIVE:
      ShowAndHide();
      for (const Ref<SkeletonAnimation>& s : skeletonShow) {
        if (!s) continue;
        s->Object().SetActive(true);
        // Alpha is set to 1 so that a figure left transparent is visible once active; its tint is
        // kept.
        yoink::Color c = s->GetColor();
        c.a = 1;
        s->SetColor(c);
      }
      for (const Ref<SkeletonAnimation>& s : skeletonOff)
        if (s) s->Object().SetActive(false);
      SwitchAnimations();
      break;
    case TARGET_ALL::INSTARGET:
      if (objIns) {
        // The copy shares the original's parent and world position, but its world rotation is set
        // to identity (w is the first argument), so a turned original gives an upright copy.
        GameObject* copy = GetScene().Instantiate(*objIns, objIns->Parent());
        copy->GetTransform().SetPosition(objIns->GetTransform().Position());
        copy->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
      }
      break;
    case TARGET_ALL::OFFBOX:
      for (const Ref<Collider>& c : BoxMeAll)
        if (c) c->SetEnabled(false);
      break;
    case TARGET_ALL::SETANIM:
      ShowAndHide();
      SwitchAnimations();
      break;
  }
}

void TargetEffect::OnTriggerEnter(const Contact& contact) {
  if (target != TARGET_ALL::TARGET47 || !ContacDemTarget) return;
  GameObject* other = contact.other;
  // Objects are recognised by the name "target", and the collector itself is left out in case it
  // bears that name too.
  if (!other || other->Name() != "target" || other == &Object()) return;
  // Counted on contact, before the flight ends: with nbtargetWin 3, the first two leave GameOver
  // set and the third clears it at once.
  ++demtarget;
  GetEngine().Tweens().Move(other, GetTransform().Position(), kSwallow);
  // The object is destroyed after the flight time, and the Ref is tested then because something
  // else may have removed it meanwhile.
  Ref<GameObject> swallowed(other);
  TaskUtil::Delay(this, [this, swallowed] {
    if (swallowed) GetScene().Destroy(swallowed);
  }, kSwallow);
  // Only reaching the count exactly turns the loss into a win; more keeps it.
  if (demtarget == nbtargetWin && Hand) Hand->GameOver = false;
}

}  // namespace yoink
