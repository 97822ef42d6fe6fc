/*
 * Keeps the arm within its length limit and tests it against traps, working on the rope pieces
 * that are children of this object. Each frame Update compares the piece count with the limit,
 * registers new pieces, then runs CheckEffect. Registering a piece wound on a new anchor puts an
 * InsOutline on it, and that component's destruction calls DeleteNeo to take the anchor off again.
 * piceSave holds the pieces to test and neoSave the anchors already counted. After a trap hit
 * Check is false, and both Update and CheckEffect return at once.
 */
#include "game/hand/manager_light.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/arm_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"
#include "engine/tween/tween_manager.h"
#include "game/flow/level_content.h"
#include "game/flow/utility.h"
#include "game/hand/drag_hand.h"
#include "game/level_objects/trap_game.h"
#include "game/ui/ui_controller.h"

#include <algorithm>

namespace yoink {

namespace {
constexpr float kStraightEnough = 0.05f;  // pieces shorter than this are not tested
constexpr float kImpactTime = 0.233f;
}  // namespace

void ManagerLight::Describe(TypeBuilder<ManagerLight>& t) {
  t.Field("Check", &ManagerLight::Check)
      .Field("mater", &ManagerLight::mater)
      .Field("materStart", &ManagerLight::materStart)
      .Field("tintAnchors", &ManagerLight::tintAnchors)
      .Field("hand", &ManagerLight::hand)
      .Field("gioihan", &ManagerLight::gioihan)
      .Field("layer", &ManagerLight::layer)
      .Field("crossingHalfWidth", &ManagerLight::crossingHalfWidth)
      .Method("Duyet", &ManagerLight::Duyet)
      .Method("CheckEffect", &ManagerLight::CheckEffect);
}

void ManagerLight::Awake() {
  ropeme = GetComponent<Rope>();
  if (ropeme) cotay = ropeme->wristObject;
  piceStart = PieceAt(0);
}

// Counts only children not pending destruction, so indices agree with PieceCount. Gives null past
// the end, or when the child has no RopePiece.
RopePiece* ManagerLight::PieceAt(int i) const {
  int k = 0;
  for (Transform* child : GetTransform().Children()) {
    if (child->Owner().IsDestroyPending()) continue;
    if (k++ == i) return child->Owner().GetComponent<RopePiece>();
  }
  return nullptr;
}

int ManagerLight::PieceCount() const {
  int n = 0;
  for (Transform* child : GetTransform().Children())
    if (!child->Owner().IsDestroyPending()) ++n;
  return n;
}

void ManagerLight::Update() {
  if (!Check) return;
  const int n = PieceCount();
  // The band is worked out again only when the count changes; a new limit alone does not recolour
  // the arm.
  if (n != chidSave) {
    if (n <= gioihan) {
      if (isMaxPoint) RestColor();
      isMaxPoint = chekGioiHan = false;
    } else if (n <= gioihan + kWarningBand) {
      // With a limit of 70, 71 pieces give f = 1/30 and 100 give f = 1; the 101st snaps the arm
      // back.
      chekGioiHan = isMaxPoint = true;
      if (hand && hand->meshHand) {
        // From the arm's own colour at the limit to full red at the end of the band.
        const float f = static_cast<float>(n - gioihan) / kWarningBand;
        const Color& rest = hand->mautay;
        const Color red{1, 0, 0, 1};
        hand->meshHand->SetMaterialColor(Color{rest.r + (red.r - rest.r) * f, rest.g + (red.g - rest.g) * f,
                                               rest.b + (red.b - rest.b) * f, 1});
      }
    } else {
      SnapBack();
    }
    // This is the count from before SnapBack, so the shorter arm shows up as a change next frame
    // and the warning flags are cleared then.
    chidSave = n;
  }
  // Every piece added since the last frame is registered (and so tested for traps),
  // not only the newest: a fast drag adds several in one frame. New pieces are at
  // the end of the arm.
  int first = n;
  while (first > 0 && !Registered(PieceAt(first - 1))) --first;
  for (int i = first; i < n; ++i) Register(PieceAt(i));
  // Runs after registration, so a piece is tested in the same frame it is first seen.
  CheckEffect();
}

void ManagerLight::SnapBack() {
  if (!piceStart) piceStart = PieceAt(0);
  if (ropeme) ropeme->SetEnabled(false);
  // Joins the first piece's back end to the wrist before the later pieces are destroyed.
  if (piceStart && cotay) piceStart->Back().Attach(cotay.Get());
  RestColor();
  auto& kids = GetTransform().Children();
  // Going backwards keeps the lower indices valid. With 5 children it destroys 4, 3 and 2, leaving
  // the first two.
  for (size_t i = kids.size(); i-- > 2;) GetScene().Destroy(&kids[i]->Owner());
  if (ropeme) ropeme->SetEnabled(true);
}

void ManagerLight::RestColor() {
  if (hand && hand->meshHand) hand->meshHand->SetMaterialColor(hand->mautay);
}

void ManagerLight::Duyet() {
  const int n = PieceCount();
  Register(n > 0 ? PieceAt(n - 1) : nullptr);
}

bool ManagerLight::Registered(const RopePiece* piece) const {
  // Null counts as registered: Register then ignores it, and Update's backward scan stops if
  // SnapBack has just made its count too large.
  if (!piece) return true;
  for (const Ref<RopePiece>& seen : piceSave)
    if (seen.Get() == piece) return true;
  return false;
}

void ManagerLight::Register(RopePiece* piece) {
  if (Registered(piece)) return;
  // Recorded before the anchor lookup, so pieces wound on nothing are still tested for traps.
  piceSave.emplace_back(piece);
  GameObject* on = piece->Front().WoundOn().Get();
  GameObject* anchor = on ? on->Parent() : nullptr;
  if (!anchor) return;
  // True only for an anchor not yet in neoSave, so several pieces on one post give one bonus and
  // one outline.
  kt = std::none_of(neoSave.begin(), neoSave.end(), [&](const Ref<GameObject>& a) { return a.Get() == anchor; });
  if (!kt) return;
  if (chekGioiHan) gioihan += kAnchorBonus;
  neoSave.emplace_back(anchor);
  piece->Object().AddComponent<InsOutline>()->On(piece, this);
}

void ManagerLight::DeleteNeo(GameObject* neoData) {
  // The limit drops whether or not this anchor had raised it: 130 becomes 70, and 70 stays 70
  // because of the floor.
  gioihan = std::max(gioihan - kAnchorBonus, kBaseLimit);
  neoSave.erase(std::remove_if(neoSave.begin(), neoSave.end(),
                               [&](const Ref<GameObject>& a) { return !a || a.Get() == neoData; }),
                neoSave.end());
}

void ManagerLight::CheckEffect() {
  if (!Check) return;
  LevelContent* level = hand ? hand->Lvme.Get() : nullptr;
  if (level && level->BlockLv) return;
  Physics* physics = GetEngine().GetSystem<Physics>();
  if (!physics) return;
  // Newest piece first. Walking backwards also lets dead entries be erased without skipping any.
  for (size_t i = piceSave.size(); i-- > 0;) {
    RopePiece* piece = piceSave[i].Get();
    if (!piece) {
      piceSave.erase(piceSave.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    glm::vec3 a = piece->Front().Position(), b = piece->Back().Position();
    a.z = b.z = 0;
    if (glm::length(glm::vec2(a - b)) <= kStraightEnough) continue;
    // As wide as the arm is drawn: a trap that visibly cuts into the arm crosses it.
    const float half = ArmHalfWidth();
    auto hit = half > 0 ? physics->CircleLinecast(a, b, half, layer) : physics->Linecast(a, b, layer);
    if (!hit) continue;
    GameObject* trap = hit->object.Get();
    // Set before HitMe, so a trap that picks its own losing presentation can still overwrite it.
    if (trap && trap->CompareTag("Player2") && level) level->modelClose = true;
    if (trap) {
      if (auto* t = trap->GetComponent<TrapGame>()) t->HitMe();
    }
    if (hand) hand->OnObstacleTouched();
    Check = false;
    if (UIController::instance && UIController::instance->impact) {
      Ref<GameObject> impact = UIController::instance->impact;
      impact->GetTransform().SetPosition({hit->point.x, hit->point.y, 0});
      impact->SetActive(true);
      // The callback captures the impact object's Ref and not the manager, so hiding it needs
      // nothing from this component.
      Utility::Delay(GetEngine().Tweens(), [impact] {
        if (impact) impact->SetActive(false);
      }, kImpactTime);
    }
    return;
  }
}

// Zero makes CheckEffect cast a plain line. By default an arm drawn 0.4 wide gives 0.2.
float ManagerLight::ArmHalfWidth() const {
  if (crossingHalfWidth >= 0) return crossingHalfWidth;
  if (hand && hand->meshHand) return std::max(hand->meshHand->width * 0.5f, 0.0f);
  return 0.0f;
}

// ---------------------------------------------------------------- InsOutline

void InsOutline::Describe(TypeBuilder<InsOutline>& t) {
  t.Field("SpriteMe", &InsOutline::SpriteMe).Field("sprIns", &InsOutline::sprIns).Field("managerMe", &InsOutline::managerMe);
}

void InsOutline::On(RopePiece* picedata, ManagerLight* cha) {
  SpriteMe = picedata;
  managerMe = cha;
  if (!picedata) return;
  GameObject* on = picedata->Front().WoundOn().Get();
  GameObject* anchor = on ? on->Parent() : nullptr;
  if (!anchor) return;
  // Must be the same parent Register put in neoSave, since DeleteNeo finds the entry by this
  // object.
  anchor_ = anchor;
  sprIns = anchor->GetComponent<SpriteRenderer>();
  // Remembered so that OnDestroy gives the colour back only if it was changed here, even if
  // tintAnchors is switched later.
  tinted_ = sprIns && cha && cha->tintAnchors;
  if (tinted_) sprIns->SetColor(cha->mater);
}

void InsOutline::OnDestroy() {
  if (!sprIns) return;
  if (managerMe) {
    if (tinted_) sprIns->SetColor(managerMe->materStart);
    managerMe->DeleteNeo(anchor_.Get());
  }
}

}  // namespace yoink
