#pragma once
// TargetEffect: what happens the moment the level's target is taken (the hand
// calls HitMe 0.3 s after the grab): its picture changes, objects and figures
// appear or vanish, a copy appears where it was, or its colliders switch off.
// The collector kind (TARGET47) turns the grab into a task: the level is lost
// when the hand is back unless the taken object has swept up `nbtargetWin`
// further objects named "target" on the way.

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/level_objects/trap_game.h"

#include <string>
#include <vector>

namespace yoink {

class Collider;
class DragHand;
class SkeletonAnimation;
class SpriteRenderer;

enum class TARGET_ALL { DOIANH, TARGET47, ACTIVE, INSTARGET, OFFBOX, SETANIM };

}  // namespace yoink

YOINK_ENUM(yoink::TARGET_ALL, "DOIANH", "TARGET47", "ACTIVE", "INSTARGET", "OFFBOX", "SETANIM");

namespace yoink {

class TargetEffect : public TrapGame {
  YOINK_COMPONENT(TargetEffect)
 public:
  TARGET_ALL target = TARGET_ALL::DOIANH;
  Sprite spr;                        // DOIANH: the new picture
  Ref<SpriteRenderer> Sprme;         // DOIANH: the renderer that takes it
  int nbtargetWin = 0;               // TARGET47: how many more to collect
  bool ContacDemTarget = false;      // TARGET47: collecting is on
  int demtarget = 0;                 // TARGET47: collected so far
  Ref<DragHand> Hand;                // the level's hand
  Ref<Collider> boxme;               // TARGET47: the object's first collider (at start)
  std::vector<Ref<GameObject>> objectShow, objectOff;  // ACTIVE, SETANIM
  std::vector<Ref<SkeletonAnimation>> skeletonShow, skeletonOff;  // ACTIVE
  Ref<GameObject> objIns;            // INSTARGET: the object copied
  std::vector<Ref<Collider>> BoxMeAll;  // OFFBOX: all the object's colliders (at start)
  std::vector<std::string> nameAnim;    // one animation per entry of skeSetAnim
  std::vector<Ref<SkeletonAnimation>> skeSetAnim;

  static void Describe(TypeBuilder<TargetEffect>& t);

  void Start() override;
  void HitMe() override;
  void OnTriggerEnter(const Contact& contact) override;

 private:
  void ShowAndHide();
  void SwitchAnimations();
};

}  // namespace yoink
