/*
 * Takes one anchor from waiting, through being dragged, to placed, driven by Update polling the
 * pointer. Init freezes the level and sees to a drop zone, and the trigger callbacks track whether
 * the anchor is over that zone. InitDrag and Drag carry it, and Drop decides whether it stays; an
 * accepted drop is what lets play resume.
 */
#include "game/hand/anchor_point.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/rope/rope.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/hand/drag_hand.h"
#include "game/ui/game_play.h"
#include "game/ui/ui_controller.h"

namespace yoink {

namespace {
constexpr float kDragPull = 500.0f;  // as the hand: velocity = gap × 500 × frame time
constexpr const char* kGameAreaPrefab = "Prefabs/Gadgets/GameArea";
constexpr float kReturnTime = 0.3f;  // an anchor refused over the arm flies back in this long
}  // namespace

// posts_, pickedUpAt_ and bounceSequence are not listed; Start and InitDrag set them afresh.
void AnchorPoint::Describe(TypeBuilder<AnchorPoint>& t) {
  t.Field("isOverGameArea", &AnchorPoint::isOverGameArea)
      .Field("isPlaced", &AnchorPoint::isPlaced)
      .Field("isDragActive", &AnchorPoint::isDragActive)
      .Field("screenPosition", &AnchorPoint::screenPosition)
      .Field("worldPosition", &AnchorPoint::worldPosition)
      .Field("offSet", &AnchorPoint::offSet)
      .Field("moveTarget", &AnchorPoint::moveTarget)
      .Field("playerLook", &AnchorPoint::playerLook)
      .Field("anchorRb", &AnchorPoint::anchorRb)
      .Method("Init", &AnchorPoint::Init)
      .Method("InitDrag", &AnchorPoint::InitDrag)
      .Method("Drop", &AnchorPoint::Drop);
}

// Prefers the controller's current level and searches the scene when there is no controller or it
// holds no level. The result can be null, so callers check it.
LevelContent* AnchorPoint::Level() const {
  if (GameController::instance && GameController::instance->currentLevel) return GameController::instance->currentLevel.Get();
  return GetScene().FindObjectOfType<LevelContent>();
}

void AnchorPoint::Init() {
  LevelContent* level = Level();
  if (!level) {
    GetEngine().GetLog().Error("AnchorPoint.Init: no level is loaded; the anchor has nowhere to go");
    return;
  }
  // Set before the early return below, so the freeze also applies to a level that already has a
  // GameArea.
  level->BlockLv = true;
  if (GetScene().FindWithTag("GameArea")) return;
  // The drop zone goes with the level, so the next level starts without it.
  try {
    GetEngine().GetResources().Instantiate(kGameAreaPrefab, &level->Object());
  } catch (const std::exception& e) {
    GetEngine().GetLog().Error("AnchorPoint.Init: {}: {}", kGameAreaPrefab, e.what());
  }
}

void AnchorPoint::Start() {
  isPlaced = false;
  // Its posts stand only once it is placed: carried over the level, they would
  // sweep through the arm and catch it from the wrong side.
  posts_.clear();
  for (Collider* c : Object().GetComponentsInChildren<Collider>(true)) posts_.emplace_back(c);
  SetPostsEnabled(false);
  anchorRb = GetComponent<Rigidbody2D>();
  if (!anchorRb) GetEngine().GetLog().Error("AnchorPoint: {} has no Rigidbody2D; it cannot be dragged", Object().Name());
  const glm::vec3 s = GetTransform().LocalScale();
  TweenManager& tw = GetEngine().Tweens();
  // The pulse is relative to the scale the object starts with: from 1.0 it grows to 1.1 and
  // returns, half a second each way, until the sequence is killed.
  bounceSequence = tw.Sequence()
                       .Append(tw.Scale(&Object(), s + glm::vec3(0.1f), 0.5f))
                       .Append(tw.Scale(&Object(), s, 0.5f))
                       .SetLoops(-1)
                       .SetTarget(&Object());
}

void AnchorPoint::SetVelocity(glm::vec2 v) {
  if (anchorRb) anchorRb->SetVelocity(v);
}

void AnchorPoint::Update() {
  if (isPlaced) return;
  Input* in = GetEngine().GetSystem<Input>();
  if (!in) return;
  // Release is tested first: in that frame the pointer may no longer count as held, and the bare
  // return below would then skip Drop.
  if (isDragActive && in->PointerUp()) {
    Drop();
    return;
  }
  if (in->PointerHeld())
    screenPosition = in->PointerPosition();
  else if (in->TouchCount() > 0)
    screenPosition = in->GetTouch(0).position;
  else
    return;
  if (isDragActive) {
    Drag();
    return;
  }
  worldPosition = glm::vec2(in->ScreenToWorld(screenPosition));
  Physics* physics = GetEngine().GetSystem<Physics>();
  // InitDrag only records the pickup; the first drag velocity is set on a later Update.
  if (physics && !physics->OverlapPoint2D(worldPosition).empty()) InitDrag();
}

void AnchorPoint::InitDrag() {
  isDragActive = true;
  bounceSequence.Kill();
  // The pulse is killed before this starts, since both would write the object's scale.
  bounceSequence = GetEngine().Tweens().Sequence().Append(GetEngine().Tweens().Scale(&Object(), 0.6f, 0.5f));
  if (UIController::instance && UIController::instance->gamePlay) UIController::instance->gamePlay->DismissAnchorTutorial();
  Input* in = GetEngine().GetSystem<Input>();
  const glm::vec2 finger = in ? glm::vec2(in->ScreenToWorld(screenPosition)) : worldPosition;
  // Keeps the grip point: an anchor at (2, 1) with the finger at (1.5, 1) gives (0.5, 0), which
  // Drag adds back, so the anchor does not jump to the finger.
  offSet = glm::vec2(GetTransform().Position()) - finger;
  moveTarget = glm::vec2(GetTransform().Position());
  // Recorded at each pickup, so a refused drop returns to the latest resting place, not to the HUD
  // button.
  pickedUpAt_ = moveTarget;
}

void AnchorPoint::Drag() {
  Input* in = GetEngine().GetSystem<Input>();
  if (!in) return;
  moveTarget = playerLook = glm::vec2(in->ScreenToWorld(screenPosition)) + offSet;
  // A gap of 0.2 units in a frame of 0.02 s gives 0.2 × 500 × 0.02 = 2 units per second, and the
  // speed falls as the gap closes.
  SetVelocity((playerLook - glm::vec2(GetTransform().Position())) * kDragPull * GetEngine().GetTime().deltaTime);
}

bool AnchorPoint::AcrossTheArm() {
  DragHand* hand = GetScene().FindObjectOfType<DragHand>();
  Rope* arm = hand ? hand->hand.Get() : nullptr;
  if (!arm || !arm->Object().ActiveInHierarchy()) return false;
  // Tested at the size it would stay at, with its post standing.
  const glm::vec3 carried = GetTransform().LocalScale();
  // The carried scale is at 0.6 or on its way there, while Drop settles on 0.5; the two values of
  // 0.5 must stay equal for the test to match the placed post.
  GetTransform().SetLocalScale(glm::vec3(0.5f));
  SetPostsEnabled(true);
  const bool across = arm->Crosses(Object());
  // After a clear test the posts stay enabled. Drop relies on that, as it does not enable them
  // itself.
  if (across) SetPostsEnabled(false);
  GetTransform().SetLocalScale(carried);
  return across;
}

void AnchorPoint::SetPostsEnabled(bool on) {
  // Each Ref is tested because a collider may have been destroyed since Start collected it.
  for (const Ref<Collider>& c : posts_)
    if (c) c->SetEnabled(on);
}

void AnchorPoint::Drop() {
  isDragActive = false;
  // Drag leaves a velocity on the body, which could carry the anchor on after the finger lifts.
  SetVelocity({0, 0});
  if (!isOverGameArea) return;  // stays where it fell, to be picked up again
  if (AcrossTheArm()) {
    // A post that appeared across the arm would hold it from the wrong side: the
    // anchor goes back to where it was picked up, to be placed somewhere clear.
    GetEngine().GetLog().Info("AnchorPoint: dropped across the arm; it goes back");
    // isPlaced stays false and the level stays blocked, so Update keeps looking for a new pickup.
    GetEngine().Tweens().Move(&Object(), glm::vec3(pickedUpAt_, GetTransform().Position().z), kReturnTime);
    return;
  }
  isPlaced = true;
  // A drag shorter than 0.5 s leaves the shrink to 0.6 unfinished; unless killed, it would
  // overwrite the final scale set next.
  bounceSequence.Kill();
  GetTransform().SetLocalScale(glm::vec3(0.5f));
  glm::vec3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, p.y, 0});
  // The hand and the level have separate block flags. Init sets the level's alone, but both are
  // cleared here.
  if (DragHand* hand = GetScene().FindObjectOfType<DragHand>()) hand->Block = false;
  if (LevelContent* level = Level()) level->BlockLv = false;
}

void AnchorPoint::OnTriggerEnter2D(const Contact& c) {
  if (c.other && c.other->CompareTag("GameArea")) isOverGameArea = true;
}

void AnchorPoint::OnTriggerExit2D(const Contact& c) {
  if (c.other && c.other->CompareTag("GameArea")) isOverGameArea = false;
}

}  // namespace yoink
