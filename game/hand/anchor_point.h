#pragma once
// AnchorPoint: the anchor the player earns from the HUD (a rewarded video, or
// free on level 8) and drags into the level. While it waits at the HUD's button
// it pulses and the level is frozen; a press on any 2D collider (the anchor
// itself, or the game area) picks it up, shrinking it, and it follows the
// finger with a physics velocity. Dropped over the game area (the lower half of
// the view, the object tagged "GameArea") it stays there for the rest of the
// level at half size and play resumes; dropped anywhere else it waits to be
// picked up again. Dropped across the arm (its post would stand on the arm and
// hold it from the far side) it is refused: it flies back to where it was picked
// up and waits to be placed somewhere clear.
//
// What it does in play comes from its resource (Prefabs/Gadgets/AnchorPoint): a
// round post on the wall layer, so the arm can be wound round it to keep the arm
// off a trap or to reach round a corner the level does not offer.
//
// The HUD creates it at the anchor button and calls Init(); it destroys it when
// the HUD closes. A level without a game area of its own gets
// Prefabs/Gadgets/GameArea placed in it by Init().

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

#include <glm/vec2.hpp>

#include <vector>

namespace yoink {

class Rigidbody2D;
class LevelContent;
class DragHand;
class Collider;

class AnchorPoint : public Component {
  YOINK_COMPONENT(AnchorPoint)
 public:
  static void Describe(TypeBuilder<AnchorPoint>& t);

  bool isOverGameArea = false;
  bool isPlaced = false;
  bool isDragActive = false;
  glm::vec2 screenPosition{0.0f};
  glm::vec2 worldPosition{0.0f};
  glm::vec2 offSet{0.0f};
  glm::vec2 moveTarget{0.0f}, playerLook{0.0f};
  Ref<Rigidbody2D> anchorRb;
  SequenceHandle bounceSequence;

  // Called by the HUD right after creating the anchor: freezes the level.
  void Init();
  void InitDrag();
  void Drag();
  void Drop();

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(const Contact& c) override;
  void OnTriggerExit2D(const Contact& c) override;

 private:
  LevelContent* Level() const;
  void SetVelocity(glm::vec2 v);
  // Whether its post, at its placed size, would stand on the hand's arm.
  bool AcrossTheArm();
  void SetPostsEnabled(bool on);

  glm::vec2 pickedUpAt_{0.0f};
  std::vector<Ref<Collider>> posts_;    // its solid plane colliders
};

}  // namespace yoink
