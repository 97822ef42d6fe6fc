#pragma once
// DragHand: the player's piece, a hand on the end of a stretchy arm. The player
// presses anywhere and drags; the hand follows the finger with a physics velocity
// while its arm (a Rope anchored at the hand's start) pays out and wraps around
// the level's posts. Releasing over the level's prize (`target`) grabs it: the arm
// becomes a polyline and the hand walks back along it, carrying the prize, and
// the level is won 1 s after it arrives (2 s in a bonus level). Touching a trap
// (tag "Player" or "Player2"), or a trap crossing the arm on the way back, loses
// the level 0.5 s later.
//
// Wiring (level file or the hand prefab): `hand` (the rope), `handShow` (the
// walk-back polyline; an ArmMeshRenderer on the same object draws it like the
// arm), `boxFind` / `boxMoveAgain` (the colliders while dragging / while the
// pointer is up), `posBoc` (the grip point), `layerTrap`. When the level does
// not wire them, `Lvme` is the LevelContent above the hand, `target` the first
// direct child of the level root named "target", `ObjectHint` and `Tutorial` the
// level's own, and `sttTarget` the level's label (`LevelContent.stt`), else its
// speech bubble (the root's child "Bubble").
//
// The prize is that one object. Other objects named "target" (the fruit a
// collector basket must sweep up on its way back) are not grabbed, and passing
// over them neither tints the arm nor hides the hint. Only a hand with no prize at
// all (a bare scene) takes any object named "target".
//
// The game controller, the screen controller and the sound manager are used
// when they exist; a hand in a bare scene (tools, tests, the bot) plays the same
// and records its outcome (Outcome()) at the moment it asks for the win or loss.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace yoink {

class Rigidbody;
class Collider;
class Rope;
class LineRenderer;
class SpriteRenderer;
class ArmMeshRenderer;
class LevelContent;
class handHint;

class DragHand : public Component {
  YOINK_COMPONENT(DragHand)
 public:
  static void Describe(TypeBuilder<DragHand>& t);

  // What the hand has asked the game controller for (or would have, without one).
  enum class HandOutcome { None, Won, Lost };

  Ref<Rigidbody> rdMe;
  glm::vec3 playerLook{0.0f};
  glm::vec3 posStart{0.0f};
  bool Block = false;           // the player is dragging
  Ref<Collider> boxFind;
  bool move = false;            // walking back along the arm
  glm::vec3 posmoveve{0.0f};    // the point being walked to
  float speednow = 0;
  float movementSpeed = 10;
  bool GameOver = false;
  Ref<Rope> hand;
  Ref<LineRenderer> handShow;
  Ref<SpriteRenderer> sprMe;
  Ref<GameObject> posCotay;     // the wrist, where the arm meets the hand
  Sprite openedHand;
  Sprite grabbingHand;
  Ref<LevelContent> Lvme;
  glm::vec3 gocStart{0.0f};     // start rotation, Euler degrees
  glm::vec3 offSet{0.0f};       // hand minus finger at the press
  glm::vec3 MoveTarget{0.0f};
  Ref<handHint> ObjectHint;
  Ref<ArmMeshRenderer> meshHand;
  bool CreatHint = false;       // hint authoring: the walked route becomes the hint
  Color mautay{0, 0, 0, 1};     // the arm's rest colour
  bool checkkeutay = false;     // the slide sound has played this drag
  uint32_t layerTrap = 0;
  bool CheckTarget = false;     // pointer up: reaching the target grabs it
  bool MoveAgain = true;        // trap contacts still count
  Ref<Collider> boxMoveAgain;
  Ref<GameObject> target;
  Ref<GameObject> posBoc;       // grip point in the palm
  Ref<GameObject> sttTarget;    // label over the target
  Ref<GameObject> Tutorial;
  RoutineHandle demgiay;        // the running label timer
  bool contacStt = true;        // the label timer ends by showing (true) or hiding it

  // ---- called by others
  // Ends the level as a loss; only the first call while the level is unblocked acts.
  void OnObstacleTouched();
  // Starts the walk back along the arm (the grab sequence calls it).
  void MoveBack();
  // The hand reached its walking point: on to the next one, or arrived.
  void SetTarget();
  // Tests the remaining arm for traps (each walking frame).
  void CheckMove();
  // The target label: a long press hides it after 5 s, a release shows it after 3 s.
  void ManagerStt(bool model);
  Routine DemGiay(float Giay);
  void ShowOff();

  HandOutcome Outcome() const { return outcome_; }
  // True from the grab until the hand has arrived back.
  bool Grabbing() const { return grabbing_; }

  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(const Contact& c) override;
  void OnTriggerExit(const Contact& c) override;
  void OnCollisionEnter(const Contact& c) override;

 private:
  // The level's prize: `target` or a part of it (any object named "target" when unset).
  bool IsPrize(const GameObject& o) const;
  bool LevelBlocked() const;
  void SetLevelBlocked();
  void HideHint();
  void SetArmColor(const Color& c);
  void SetVelocity(const glm::vec3& v);
  void ShowTutorial(bool on);
  void HideLabel();
  void Grab(GameObject& obj);
  void AfterGrab();
  // A trap was touched: its reaction, the impact, the loss.
  void TouchTrap(GameObject& trap, const glm::vec3& impactAt, bool disableBoxFind);
  void ShowImpact(const glm::vec3& at);
  void Arrived();
  void FeedWalkMesh();
  float Dt() const;

  bool blocked_ = false;        // stands in for Lvme.BlockLv when the hand has no level
  bool grabbing_ = false;
  HandOutcome outcome_ = HandOutcome::None;
  Ref<ArmMeshRenderer> showMesh_;
};

}  // namespace yoink
