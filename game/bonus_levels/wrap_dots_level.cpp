/*
 * Checks that the arm is wound round the dots in order, then turns the hand's walk back into a
 * drawn line. WrapDotDetection, on the rope, notices a change in the number of pieces and has
 * UpdateWrappedDotList compare the winding with dotList, recolour the dots and show or hide the
 * pencil. Separately, Update waits for the hand to set off with the pencil, starts the line and
 * adds a point each frame until the hand nears dot 0 and WinAnimations runs. drawStarted_ stays
 * set once the hand has set off, while canDrawLine tells that the line is still growing.
 */
#include "game/bonus_levels/wrap_dots_level.h"

#include "engine/core/engine.h"
#include "engine/physics/colliders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_piece.h"
#include "engine/tween/tween_manager.h"
#include "game/bonus_levels/dot_number.h"
#include "game/flow/utility.h"
#include "game/hand/drag_hand.h"
#include "game/hand/manager_light.h"
#include "game/level_objects/level_object_check.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace yoink {

namespace {
const Color kWound{0.5f, 0.5f, 0.5f, 1};
const Color kNext{0, 1, 0, 1};
const Color kLater{0, 0, 0, 1};

void Paint(GameObject* dot, const Color& c) {
  if (!dot) return;
  if (auto* sr = dot->GetComponent<SpriteRenderer>()) sr->SetColor(c);
  if (auto* label = dot->GetComponentInChildren<DotNumber>(true))
    if (SpriteRenderer* r = label->Renderer()) r->SetColor(c);
}
}  // namespace

void WrapDotsLevel::Describe(TypeBuilder<WrapDotsLevel>& t) {
  t.Field("dotParent", &WrapDotsLevel::dotParent)
      .Field("dotList", &WrapDotsLevel::dotList)
      .Field("trailPrefab", &WrapDotsLevel::trailPrefab)
      .Field("drawParent", &WrapDotsLevel::drawParent)
      .Field("targetPencil", &WrapDotsLevel::targetPencil)
      .Field("model", &WrapDotsLevel::model)
      .Field("filledModel", &WrapDotsLevel::filledModel)
      .Field("endModelScale", &WrapDotsLevel::endModelScale)
      .Field("modelThinkObj", &WrapDotsLevel::modelThinkObj)
      .Field("fxWinPrefab", &WrapDotsLevel::fxWinPrefab)
      .Field("pencilHand", &WrapDotsLevel::pencilHand)
      .Field("canDrawLine", &WrapDotsLevel::canDrawLine)
      .Field("firstDotReach", &WrapDotsLevel::firstDotReach)
      .Method("Init", &WrapDotsLevel::Init)
      .Method("UpdateWrappedDotList", &WrapDotsLevel::UpdateWrappedDotList)
      .Method("UpdateDotColor", &WrapDotsLevel::UpdateDotColor)
      .Method("EnablePencil", &WrapDotsLevel::EnablePencil)
      .Method("CreateLine", &WrapDotsLevel::CreateLine)
      .Method("WinAnimations", &WrapDotsLevel::WinAnimations)
      .Method("OnLastDotTrigger", &WrapDotsLevel::OnLastDotTrigger);
}

void WrapDotsLevel::Init() {
  hand = GetScene().FindObjectOfType<DragHand>();
  if (Rope* rope = GetScene().FindObjectOfType<Rope>()) {
    lvlRope = &rope->Object();
    if (!rope->Object().GetComponent<WrapDotDetection>()) rope->Object().AddComponent<WrapDotDetection>();
    // The dots' colours tell the player's progress: the arm manager's highlight
    // of wound anchors would light up a dot wound out of turn, and whiten every
    // dot as the arm unwinds on the way back.
    if (auto* manager = rope->Object().GetComponent<ManagerLight>()) manager->tintAnchors = false;
  } else {
    ReportLevelObjectError(*this, "lvlRope", "no rope (the hand's arm) in the level; the winding is never read");
  }
  if (filledModel) filledModel->SetColor({1, 1, 1, 0});
  if (modelThinkObj) modelThinkObj->SetActive(true);
  EnablePencil(false);
  // A list set in the level wins; otherwise the order of dotParent's children is the winding
  // order.
  if (dotList.empty() && dotParent)
    for (Transform* c : dotParent->GetTransform().Children()) dotList.emplace_back(&c->Owner());
  if (dotList.empty()) ReportLevelObjectError(*this, "dotList", "has no dots (and dotParent has no children)");
  UpdateDotColor(0);
}

// Walks the rope's pieces in child order and keeps the first mention of each object, since one dot
// can hold several pieces: pieces on A, A, B give A, B. Pieces wound on nothing add no entry.
std::vector<GameObject*> WrapDotsLevel::WoundObjects() const {
  std::vector<GameObject*> wound;
  if (!lvlRope) return wound;
  const Transform& rope = lvlRope->GetTransform();
  for (size_t i = 1; i < rope.ChildCount(); ++i) {
    auto* piece = rope.GetChild(i)->Owner().GetComponent<RopePiece>();
    if (!piece) continue;
    GameObject* on = piece->Front().WoundOn().Get();
    if (on && std::find(wound.begin(), wound.end(), on) == wound.end()) wound.push_back(on);
  }
  return wound;
}

void WrapDotsLevel::UpdateWrappedDotList() {
  if (!targetPencil) return;
  // Once the pencil is taken the arm is no longer a winding: the hand carries
  // the pencil home, and a late re-read must not take it out of its hand.
  if (drawStarted_ || canDrawLine || (hand && hand->Grabbing())) return;
  // The arm winds on a dot's child collider, so each object's parent is compared with the dot.
  // With three dots, winding 0 then 1 greys both and turns dot 2 green; winding 0 then 2 fails at
  // index 1, keeps the old colours and hides the pencil. The size test comes first and keeps the
  // index inside dotList.
  const std::vector<GameObject*> wound = WoundObjects();
  bool inOrder = wound.size() <= dotList.size();
  for (size_t i = 0; inOrder && i < wound.size(); ++i) inOrder = dotList[i] && wound[i]->Parent() == dotList[i].Get();
  if (inOrder) UpdateDotColor(static_cast<int>(wound.size()));
  EnablePencil(inOrder && wound.size() == dotList.size());
}

void WrapDotsLevel::UpdateDotColor(int nextDotIndex) {
  for (size_t i = 0; i < dotList.size(); ++i) {
    const int k = static_cast<int>(i);
    Paint(dotList[i].Get(), k < nextDotIndex ? kWound : k == nextDotIndex ? kNext : kLater);
  }
}

void WrapDotsLevel::EnablePencil(bool value) {
  if (!targetPencil) return;
  // A running scale tween is ended first, or a pencil still growing and one told to shrink would
  // fight over the same scale. The collider follows the value, so a hidden pencil cannot be
  // touched.
  GetEngine().Tweens().KillTarget(targetPencil.Get());
  GetEngine().Tweens().Scale(targetPencil.Get(), value ? 0.1f : 0.0f, 0.5f).SetEase(Ease::OutBack);
  if (auto* box = targetPencil->GetComponent<BoxCollider>()) box->SetEnabled(value);
}

void WrapDotsLevel::CreateLine() {
  if (!trailPrefab) {
    ReportLevelObjectError(*this, "trailPrefab", "is not set; the drawing has no line");
    return;
  }
  GameObject* copy = GetScene().Instantiate(trailPrefab->Object(), drawParent ? drawParent.Get() : nullptr);
  copy->SetActive(true);
  currentTrail = copy->GetComponent<LineRenderer>();
  points.clear();
}

void WrapDotsLevel::OnLastDotTrigger() {
  CreateLine();
  canDrawLine = true;
}

void WrapDotsLevel::StartDrawing() {
  // Set before anything else so that Update starts the drawing just once. Update has already
  // tested hand, which is used below without a test.
  drawStarted_ = true;
  if (canDrawLine) return;  // something else already started this drawing
  if (hand->sprMe && pencilHand) hand->sprMe->SetSprite(pencilHand);
  CreateLine();
  canDrawLine = true;
}

void WrapDotsLevel::Update() {
  if (!hand) return;
  if (!drawStarted_ && hand->move && targetPencil && hand->target.Get() == targetPencil.Get()) StartDrawing();
  DrawLine();
}

void WrapDotsLevel::DrawLine() {
  if (!hand) return;
  // The closing test comes before the new point and clears canDrawLine first, so WinAnimations
  // runs once per drawing and the line stops short of this last position.
  if (canDrawLine && !dotList.empty() && dotList[0] &&
      glm::distance(hand->GetTransform().Position(), dotList[0]->GetTransform().Position()) < firstDotReach) {
    canDrawLine = false;
    WinAnimations();
  }
  if (canDrawLine) UpdateLinePoints();
}

void WrapDotsLevel::UpdateLinePoints() {
  // One point per frame; the renderer gets the whole list, and only from the second point on, as
  // one point makes no line.
  points.push_back(hand->GetTransform().Position());
  if (currentTrail && points.size() > 1) currentTrail->SetPositions(points);
}

void WrapDotsLevel::WinAnimations() {
  drawn_ = true;
  TweenManager& tw = GetEngine().Tweens();
  Ref<WrapDotsLevel> self(this);
  if (filledModel) {
    // The steps follow one another: 0.5 s fade, then 0.5 s scale, so the effect appears after
    // about 1 s. Meanwhile the code below the chain has already hidden the outline and begun
    // shrinking the dots. Each step tests its references again, since they may have gone in
    // between.
    tw.Fade(filledModel.Get(), 1.0f, 0.5f).OnComplete([self, &tw] {
      if (!self || !self->filledModel) return;
      tw.Scale(&self->filledModel->Object(), self->endModelScale, 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
        if (!self || !self->fxWinPrefab) return;
        GameObject* fx = self->GetScene().Instantiate(*self->fxWinPrefab, nullptr);
        fx->GetTransform().SetPosition({0, 0, 0});
        fx->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        fx->SetActive(true);
      });
    });
  }
  if (drawParent && drawParent->GetTransform().ChildCount() > 0)
    if (auto* first = drawParent->GetTransform().GetChild(0)->Owner().GetComponent<LineRenderer>()) first->widthMultiplier = 0;
  if (model) model->Object().SetActive(false);
  if (dotParent)
    for (Transform* c : dotParent->GetTransform().Children()) tw.Scale(&c->Owner(), 0.0f, 0.75f);
}

// ---------------------------------------------------------------- detection

void WrapDotDetection::Describe(TypeBuilder<WrapDotDetection>& t) { t.Field("wrapDotsLevel", &WrapDotDetection::wrapDotsLevel); }

void WrapDotDetection::Start() {
  wrapDotsLevel = GetScene().FindObjectOfType<WrapDotsLevel>();
  lastChildCount_ = GetTransform().ChildCount();
}

void WrapDotDetection::Update() {
  const size_t n = GetTransform().ChildCount();
  if (n == lastChildCount_) return;
  lastChildCount_ = n;
  // Each change queues its own read. A read starts from scratch, so reads close together do not
  // add up, and the last falls 0.2 s after the last change.
  Ref<WrapDotsLevel> level = wrapDotsLevel;
  if (!level) return;
  // The rope settles its pieces over a few frames at a corner; read it once it has.
  Utility::Delay(GetEngine().Tweens(), [level] {
    if (level) level->UpdateWrappedDotList();
  }, 0.2f);
}

}  // namespace yoink
