/*
 * Plays one attempt at a level through a few flags: Block while the player drags, grabbing_ from
 * the grab on, move during the walk back, and the level's block flag once the result is settled.
 * Update turns the pointer into a velocity and LateUpdate turns the hand towards the finger. After
 * a release, contact with the prize runs Grab, then AfterGrab and MoveBack on a timer, and
 * SetTarget steps along the polyline until Arrived. A trap contact or a hit in CheckMove leads to
 * OnObstacleTouched instead.
 */
#include "game/hand/drag_hand.h"

#include "game/shop/shop_catalogue.h"
#include "game/shop/shop_with_theme.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"
#include "engine/tween/tween_manager.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_config.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/flow/section_settings.h"
#include "game/flow/utility.h"
#include "game/hand/hand_hint.h"
#include "game/level_objects/trap_game.h"
#include "game/ui/ui_controller.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace yoink {

namespace {

// With a gap of 1 unit and a 0.02 s frame the velocity is 1 x 500 x 0.02 = 10 units per second, so
// the hand closes about a fifth of the gap in that time.
constexpr float kDragPull = 500.0f;       // velocity = gap x this x frame time
constexpr float kTurnRate = 13.0f;        // share of the turn per second while dragging
constexpr float kArrivedDistance = 0.05f;
constexpr float kGrabTime = 0.3f;         // target to the palm, then the turn back
constexpr float kImpactTime = 0.233f;
constexpr float kLoseDelay = 0.5f;

bool IsTrapTag(const GameObject& o) { return o.CompareTag("Player") || o.CompareTag("Player2"); }

glm::vec3 Flat(glm::vec3 p) { return {p.x, p.y, 0.0f}; }

}  // namespace

void DragHand::Describe(TypeBuilder<DragHand>& t) {
  t.Field("rdMe", &DragHand::rdMe)
      .Field("Block", &DragHand::Block)
      .Field("boxFind", &DragHand::boxFind)
      .Field("move", &DragHand::move)
      .Field("movementSpeed", &DragHand::movementSpeed)
      .Field("GameOver", &DragHand::GameOver)
      .Field("hand", &DragHand::hand)
      .Field("handShow", &DragHand::handShow)
      .Field("sprMe", &DragHand::sprMe)
      .Field("posCotay", &DragHand::posCotay)
      .Field("openedHand", &DragHand::openedHand)
      .Field("grabbingHand", &DragHand::grabbingHand)
      .Field("Lvme", &DragHand::Lvme)
      .Field("ObjectHint", &DragHand::ObjectHint)
      .Field("meshHand", &DragHand::meshHand)
      .Field("CreatHint", &DragHand::CreatHint)
      .Field("mautay", &DragHand::mautay)
      .Field("layerTrap", &DragHand::layerTrap)
      .Field("CheckTarget", &DragHand::CheckTarget)
      .Field("MoveAgain", &DragHand::MoveAgain)
      .Field("boxMoveAgain", &DragHand::boxMoveAgain)
      .Field("target", &DragHand::target)
      .Field("posBoc", &DragHand::posBoc)
      .Field("sttTarget", &DragHand::sttTarget)
      .Field("Tutorial", &DragHand::Tutorial)
      .Field("contacStt", &DragHand::contacStt)
      .Method("OnObstacleTouched", &DragHand::OnObstacleTouched)
      .Method("MoveBack", &DragHand::MoveBack)
      .Method("SetTarget", &DragHand::SetTarget)
      .Method("CheckMove", &DragHand::CheckMove)
      .Method("ShowOff", &DragHand::ShowOff);
}

// ---------------------------------------------------------------- lifecycle

void DragHand::Awake() {
  if (!rdMe) rdMe = GetComponent<Rigidbody>();
  Transform& tr = GetTransform();
  // The fallbacks go by child order: child 0 carries the sprite and child 1 is the wrist.
  // Reordering the hand's children breaks a hand that leaves these fields unset.
  if (!sprMe && tr.ChildCount() > 0) sprMe = tr.GetChild(0)->Owner().GetComponent<SpriteRenderer>();
  if (!posCotay && tr.ChildCount() > 1) posCotay = &tr.GetChild(1)->Owner();
  if (!meshHand && hand) meshHand = hand->GetComponent<ArmMeshRenderer>();
  if (handShow) showMesh_ = handShow->GetComponent<ArmMeshRenderer>();
}

void DragHand::Start() {
  // A level that leaves the wiring to the prefab: the hand finds its level's pieces.
  if (!Lvme) Lvme = Object().GetComponentInParent<LevelContent>();
  // Lvme has to be settled before this point, since the lookups below go through it. A field that
  // is already wired is left as it is.
  if (Lvme) {
    if (!target) {
      if (Transform* t = Lvme->GetTransform().Find("target")) target = &t->Owner();
    }
    if (!ObjectHint) ObjectHint = Lvme->ObjHint;
    if (!Tutorial) Tutorial = Lvme->Tutorial;
    // The label over the prize: the level's own, else its speech bubble showing
    // what to take, so that its timer runs in every level.
    if (!sttTarget) sttTarget = Lvme->stt;
    if (!sttTarget) {
      if (Transform* t = Lvme->GetTransform().Find("Bubble")) sttTarget = &t->Owner();
    }
  }
  if (!Lvme) GetEngine().GetLog().Warning("DragHand on \"{}\": no LevelContent above it; the hand plays unblocked",
                                       Object().Name());

  // The skin the player chose in the shop, when the shop is there (a level played
  // alone keeps the sprites its prefab names).
  if (ShopWithTheme* shop = ShopWithTheme::Find())
    if (HandItem* skin = shop->GetHand(SectionSettings::HandSkinSelected())) {
      if (skin->openedHandSprite) openedHand = skin->openedHandSprite;
      if (skin->grabbingHandSprite) grabbingHand = skin->grabbingHandSprite;
    }
  if (sprMe && openedHand) sprMe->SetSprite(openedHand);
  SetArmColor(mautay);
  if (handShow) handShow->Object().SetActive(false);

  // The start pose is read 0.1 s in. Until then posStart and gocStart are zero, and a walk back
  // would head for the origin. ShowOff brings the label up here unless contacStt was wired to
  // false.
  Utility::Delay(GetEngine().Tweens(), [this] {
    posStart = Flat(GetTransform().Position());
    gocStart = GetTransform().EulerAngles();
    ShowOff();
    ShowTutorial(true);
  }, 0.1f).SetTarget(this);
}

float DragHand::Dt() const { return GetEngine().GetTime().deltaTime; }

void DragHand::Update() {
  if (LevelBlocked()) return;

  if (move) {
    speednow = movementSpeed * Dt();
    glm::vec3 p = Flat(GetTransform().Position());
    glm::vec3 gap = posmoveve - p;
    float d = glm::length(gap);
    // Landing exactly on the point when it is within one step prevents overshoot, and keeps gap /
    // d from dividing by zero when the hand is already there. At speed 10 and a 0.02 s frame a
    // step is 0.2 units.
    GetTransform().SetPosition(d <= speednow ? posmoveve : p + gap / d * speednow);
    if (handShow && posCotay && handShow->PositionCount() > 0)
      handShow->SetPosition(handShow->PositionCount() - 1, Flat(posCotay->GetTransform().Position()));
    if (glm::length(posmoveve - Flat(GetTransform().Position())) < kArrivedDistance) SetTarget();
    // SetTarget may just have ended the walk through Arrived, which clears move, so the flag is
    // read again before testing for traps.
    if (move) CheckMove();
    FeedWalkMesh();
  }

  Input* in = GetEngine().GetSystem<Input>();
  if (!in) return;

  if (in->PointerDown() && !move && !grabbing_) {
    ShowTutorial(false);
    ManagerStt(true);
    // Keeping the distance between hand and finger lets a press anywhere start a drag without the
    // hand jumping. In the press frame the goal equals the hand's own position, so the velocity is
    // zero and the slide sound waits for real movement.
    offSet = Flat(GetTransform().Position()) - Flat(in->PointerWorldPosition());
    MoveTarget = Flat(GetTransform().Position());
    CheckTarget = false;
    if (boxFind) boxFind->SetEnabled(true);
    if (boxMoveAgain) boxMoveAgain->SetEnabled(false);
    Block = true;
  }

  if (Block) {
    playerLook = MoveTarget = Flat(in->PointerWorldPosition()) + offSet;
    glm::vec3 v = (playerLook - Flat(GetTransform().Position())) * kDragPull * Dt();
    SetVelocity(v);
    if (!checkkeutay && (v.x != 0 || v.y != 0)) {
      checkkeutay = true;
      if (SoundManager::instance) SoundManager::instance->PlaySlide();
    }
  }

  if (in->PointerUp() && Block) {
    checkkeutay = false;
    Block = false;
    ManagerStt(false);
    SetVelocity({0, 0, 0});
    // CheckTarget makes OnTriggerEnter grab the prize rather than tint the arm. It is set before
    // boxMoveAgain is enabled, so a contact from that collider finds it true.
    CheckTarget = true;
    if (boxFind) boxFind->SetEnabled(false);
    if (boxMoveAgain) boxMoveAgain->SetEnabled(true);
    ShowTutorial(true);
  }

  // The body would otherwise keep its last velocity and drift on with no finger down.
  if (!in->PointerHeld() && in->TouchCount() == 0) SetVelocity({0, 0, 0});
}

void DragHand::LateUpdate() {
  if (!Block || LevelBlocked()) return;
  Input* in = GetEngine().GetSystem<Input>();
  if (!in) return;
  glm::vec2 me = in->WorldToScreen(GetTransform().Position());
  glm::vec2 to = in->WorldToScreen(MoveTarget);
  glm::vec2 d = to - me;
  // A vector this short gives no steady direction, so the hand keeps its rotation when it is
  // almost at its goal.
  if (glm::length(d) <= 0.2f) return;
  // Screen y grows downwards; the turn is counted anticlockwise as in the world.
  float angle = std::atan2(-d.y, d.x);
  glm::quat want = glm::angleAxis(angle, glm::vec3(0, 0, 1));
  glm::quat now = GetTransform().Rotation();
  // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
  // the shorter way round.
  if (glm::dot(now, want) < 0) want = -want;
  // glm::lerp on quaternions accepts only 0 to 1: a 0.1 s frame gives 13 x 0.1 = 1.3, which is cut
  // to 1, while 0.02 s gives 0.26. The blend loses unit length, hence the normalize below.
  float f = glm::clamp(kTurnRate * Dt(), 0.0f, 1.0f);
  GetTransform().SetRotation(glm::normalize(glm::lerp(now, want, f)));
}

// ---------------------------------------------------------------- contacts

bool DragHand::IsPrize(const GameObject& o) const {
  // Without a prize of its own (a bare scene), any object named "target" is one.
  if (!target) return o.Name() == "target";
  // Walking up the parents lets a collider on a child of the prize count as the prize.
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (&t->Owner() == target.Get()) return true;
  return false;
}

void DragHand::OnTriggerEnter(const Contact& c) {
  GameObject* other = c.other.Get();
  if (!other) return;
  // Only the level's prize is taken, tints the arm or hides the hint; the other
  // objects named "target" are collectibles that the carried prize sweeps up.
  if (!grabbing_ && IsPrize(*other)) {
    GameObject* prize = target ? target.Get() : other;
    if (CheckTarget) {
      Grab(*prize);
    } else {
      SetArmColor(Color{0, 1, 1, 1});
      auto* trap = prize->GetComponent<TrapGame>();
      if (!trap || trap->targetTrue) HideHint();
    }
  }
  // A trap passed over between two physics steps says where the hand met it.
  if (MoveAgain && IsTrapTag(*other))
    TouchTrap(*other, Flat(c.pointCount > 0 ? c.points[0] : GetTransform().Position()), false);
}

void DragHand::OnTriggerExit(const Contact& c) {
  GameObject* other = c.other.Get();
  // Only a prize left before the release restores the colour; after that CheckTarget or grabbing_
  // holds the tint.
  if (other && !CheckTarget && !grabbing_ && IsPrize(*other)) SetArmColor(mautay);
}

void DragHand::OnCollisionEnter(const Contact& c) {
  GameObject* other = c.other.Get();
  if (!other) return;
  if (MoveAgain && IsTrapTag(*other)) {
    glm::vec3 at = c.pointCount > 0 ? c.points[0] : GetTransform().Position();
    TouchTrap(*other, Flat(at), true);
  }
  // The walk back sets the position directly, so a physics velocity would only push the hand off
  // its route.
  if (move && other->CompareTag("Respawn")) SetVelocity({0, 0, 0});
}

void DragHand::TouchTrap(GameObject& trap, const glm::vec3& impactAt, bool disableBoxFind) {
  if (trap.CompareTag("Player2") && Lvme) Lvme->modelClose = true;
  if (auto* t = trap.GetComponent<TrapGame>()) t->HitMe();
  if (disableBoxFind && boxFind) boxFind->SetEnabled(false);
  Utility::Delay(GetEngine().Tweens(), [this, impactAt] { ShowImpact(impactAt); }, 0.0f).SetTarget(this);
  OnObstacleTouched();
}

void DragHand::ShowImpact(const glm::vec3& at) {
  if (!UIController::instance || !UIController::instance->impact) return;
  Ref<GameObject> impact = UIController::instance->impact;
  impact->GetTransform().SetPosition(Flat(at));
  impact->SetActive(true);
  // This delay is not tied to the hand, because the impact object belongs to the UI. The Ref is
  // tested again since the object may be gone after 0.233 s.
  Utility::Delay(GetEngine().Tweens(), [impact] {
    if (impact) impact->SetActive(false);
  }, kImpactTime);
}

// ---------------------------------------------------------------- grab and walk back

void DragHand::Grab(GameObject& obj) {
  if (SoundManager::instance) SoundManager::instance->PlayRollBack();
  if (UIController::instance) UIController::instance->currentState = UIController::State::None;
  if (Lvme) Lvme->Hint(false);
  HideLabel();
  ShowTutorial(false);
  CheckTarget = false;
  grabbing_ = true;
  target = &obj;
  for (ColliderBase* c : obj.GetComponentsInChildren<ColliderBase>(true)) c->SetEnabled(false);
  glm::vec3 grip = posBoc ? Flat(posBoc->GetTransform().Position()) : Flat(GetTransform().Position());
  // Only x and y go to the grip; the prize keeps its own z. The flight lasts as long as the delay
  // below, so the prize is at the palm when AfterGrab parents it to the hand.
  GetEngine().Tweens().Move(&obj, glm::vec3(grip.x, grip.y, obj.GetTransform().Position().z), kGrabTime);
  Utility::Delay(GetEngine().Tweens(), [this] { AfterGrab(); }, kGrabTime).SetTarget(this);
}

void DragHand::AfterGrab() {
  if (LevelBlocked()) return;  // a trap got the hand while the target flew to the palm
  if (target) {
    if (auto* t = target->GetComponent<TrapGame>()) t->HitMe();
  }
  TweenManager& tw = GetEngine().Tweens();
  tw.Rotate(&Object(), gocStart, kGrabTime);
  if (sprMe && grabbingHand) sprMe->SetSprite(grabbingHand);
  if (target) {
    tw.Rotate(target.Get(), glm::vec3(0.0f), kGrabTime);
    target->GetTransform().SetParent(&GetTransform(), true);
  }
  MoveBack();
}

// Builds the walk-back polyline from the fronts of the rope pieces plus the wrist, then shows it
// in place of the rope. The points must be read before the pieces are destroyed. The hand already
// stands at the last point, so it heads for the one before: with A, B, C and the wrist it goes to
// C, then B, then posStart. With fewer than three points it goes straight to posStart.
void DragHand::MoveBack() {
  std::vector<glm::vec3> line;
  std::vector<GameObject*> pieces;
  if (hand) {
    for (Transform* child : hand->GetTransform().Children()) {
      GameObject& o = child->Owner();
      if (o.IsDestroyPending()) continue;
      if (auto* piece = o.GetComponent<RopePiece>()) {
        line.push_back(Flat(piece->Front().Position()));
        pieces.push_back(&o);
      }
    }
  }
  line.push_back(posCotay ? Flat(posCotay->GetTransform().Position()) : Flat(GetTransform().Position()));
  posmoveve = line.size() < 3 ? posStart : line[line.size() - 2];
  if (handShow) {
    handShow->SetPositions(line);
    handShow->Object().SetActive(true);
  }
  if (hand) hand->Object().SetActive(false);
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) GetScene().Destroy(*it);
  FeedWalkMesh();

  // In authoring mode move stays false, so the hand does not walk and the polyline keeps its full
  // length for AddLine.
  if (CreatHint) {
    Utility::Delay(GetEngine().Tweens(), [this] {
      if (ObjectHint && handShow) ObjectHint->AddLine(handShow.Get());
    }, kGrabTime).SetTarget(this);
    return;
  }
  move = true;
}

// Drops the point just reached by shortening the line by one; Update then moves the new last point
// along with the wrist. With n = 4 the count becomes 3 and point 1 is next. With n = 3 it becomes
// 2 and the hand goes to posStart rather than to point 0. With two points left, or no polyline,
// the walk is over.
void DragHand::SetTarget() {
  int n = handShow ? handShow->PositionCount() : 2;
  if (n > 2) {
    handShow->SetPositionCount(n - 1);
    posmoveve = n - 1 == 2 ? posStart : Flat(handShow->GetPosition(n - 3));
    return;
  }
  Arrived();
}

// Brings the rope back and, when there is a prize, blocks the level and schedules the result.
// Without a prize nothing is blocked and the player can drag again.
void DragHand::Arrived() {
  move = false;
  grabbing_ = false;
  if (hand) hand->Object().SetActive(true);
  if (handShow) handShow->Object().SetActive(false);
  if (!target) return;
  SetLevelBlocked();
  bool lose = GameOver;
  float wait = 1.0f;
  if (!lose && SectionSettings::BoundStore() && SectionSettings::BonusLevelEnabled() && GameConfig::inst &&
      GameConfig::inst->bonusLevels != 0)
    wait = 2.0f;
  Utility::Delay(GetEngine().Tweens(), [this, lose] {
    outcome_ = lose ? HandOutcome::Lost : HandOutcome::Won;
    if (!GameController::instance) return;
    if (lose)
      GameController::instance->DoLose();
    else
      GameController::instance->DoWin();
  }, wait).SetTarget(this);
}

void DragHand::CheckMove() {
  if (!handShow) return;
  Physics* physics = GetEngine().GetSystem<Physics>();
  if (!physics) return;
  const auto& pts = handShow->positions;
  // Four points make three segments. Testing i + 1 matters for an empty list, where size() - 1
  // would wrap round to a huge unsigned number.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    auto hit = physics->Linecast(pts[i], pts[i + 1], layerTrap);
    if (!hit) continue;
    if (hit->object && hit->object->CompareTag("Player2") && Lvme) Lvme->modelClose = true;
    move = false;
    OnObstacleTouched();
    ShowImpact(hit->point);
    return;
  }
}

void DragHand::FeedWalkMesh() {
  if (showMesh_ && handShow) showMesh_->SetPoints(handShow->positions);
}

// ---------------------------------------------------------------- loss

void DragHand::OnObstacleTouched() {
  // A contact and CheckMove can report the same loss. The block set below makes the later call
  // return here, so only one DoLose is scheduled.
  if (LevelBlocked()) return;
  if (UIController::instance) UIController::instance->currentState = UIController::State::None;
  HideLabel();
  ShowTutorial(false);
  SetLevelBlocked();
  HideHint();

  TweenManager& tw = GetEngine().Tweens();
  if (Object().ActiveInHierarchy()) tw.KillTarget(&Object());
  // Must come before the fall and the fade are started further down, or it would stop those as
  // well.
  if (target) tw.KillTarget(target.Get());
  MoveAgain = move = Block = false;
  grabbing_ = false;
  GameOver = true;
  SetVelocity({0, 0, 0});
  Utility::Delay(tw, [this] {
    outcome_ = HandOutcome::Lost;
    if (GameController::instance) GameController::instance->DoLose();
  }, kLoseDelay).SetTarget(this);

  // The prize drops one unit and fades over 1 s, whether or not it had been grabbed. It leaves the
  // hand first so that it falls on its own, and the loss is asked for at 0.5 s, while it is still
  // falling.
  if (target) {
    GameObject* t = target.Get();
    t->GetTransform().SetParent(GetTransform().Parent(), true);
    Ref<GameObject> falling = t;
    glm::vec3 p = t->GetTransform().Position();
    tw.Move(t, p - glm::vec3(0, 1, 0), 1.0f).OnComplete([falling] {
      if (falling) falling->GetScene().Destroy(falling.Get());
    });
    SpriteRenderer* spr = t->GetComponent<SpriteRenderer>();
    if (!spr) spr = t->GetComponentInChildren<SpriteRenderer>();
    if (spr) tw.Fade(spr, 0.0f, 1.0f);
  }
}

// ---------------------------------------------------------------- target label

void DragHand::ManagerStt(bool model) {
  // The running timer is dropped first, so a press released after 2 s cancels the 5 s hide and the
  // label stays. The comparison with exactly 1 holds once the label is at full size; a press while
  // it is still growing starts no timer.
  if (demgiay) StopRoutine(demgiay);
  demgiay = {};
  if (!sttTarget) return;
  float sx = sttTarget->GetTransform().LocalScale().x;
  if (model) {
    if (sx == 1.0f) {
      contacStt = false;
      demgiay = StartRoutine(DemGiay(5.0f));
    }
  } else if (sx < 1.0f) {
    contacStt = true;
    demgiay = StartRoutine(DemGiay(3.0f));
  }
}

Routine DragHand::DemGiay(float Giay) {
  co_await WaitSeconds{Giay};
  demgiay = {};  // over: ShowOff must not stop the routine that is calling it
  ShowOff();
}

void DragHand::ShowOff() {
  if (demgiay) StopRoutine(demgiay);
  demgiay = {};
  if (!sttTarget) return;
  // z stays 1: a flat label needs no depth, and a zero z would make its matrix singular.
  glm::vec3 to = contacStt ? glm::vec3(1, 1, 1) : glm::vec3(0, 0, 1);
  GetEngine().Tweens().Scale(sttTarget.Get(), to, 0.5f);
}

// ---------------------------------------------------------------- helpers

bool DragHand::LevelBlocked() const { return Lvme ? Lvme->BlockLv : blocked_; }

void DragHand::SetLevelBlocked() {
  blocked_ = true;
  if (Lvme) Lvme->BlockLv = true;
}

void DragHand::HideHint() {
  if (Lvme) Lvme->Hint(false);
}

void DragHand::SetArmColor(const Color& c) {
  if (meshHand) meshHand->SetMaterialColor(c);
}

// The z part is forced to zero, which keeps the hand in the plane of play.
void DragHand::SetVelocity(const glm::vec3& v) {
  if (rdMe) rdMe->SetVelocity({v.x, v.y, 0.0f});
}

void DragHand::ShowTutorial(bool on) {
  if (Tutorial) Tutorial->SetActive(on);
}

void DragHand::HideLabel() {
  if (!sttTarget) return;
  GetEngine().Tweens().KillTarget(sttTarget.Get());
  sttTarget->SetActive(false);
}

}  // namespace yoink
