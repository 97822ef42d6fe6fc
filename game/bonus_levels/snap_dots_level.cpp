/*
 * Runs the dot-connecting game from the first touch to the win. Start finds the hand and the rope,
 * and Init numbers the dots and links each to its neighbours. From then on the dots drive the
 * level: a touch by the hand on an unlocked dot goes through OnTriggerEnter to ConnectToDot, which
 * draws the line, locks the dot and unlocks the next. The second touch of dot 0 hands control back
 * to SnapDotsLevel::HandReturn, and tween callbacks then chain DoHandMove, EndLevel,
 * ShowFilledModel and LaunchWinAnim. Each callback holds a Ref to the level and tests it, as the
 * level may be gone by then.
 */
#include "game/bonus_levels/snap_dots_level.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope.h"
#include "engine/tween/tween_manager.h"
#include "game/bonus_levels/dot_number.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_content.h"
#include "game/hand/drag_hand.h"
#include "game/level_objects/level_object_check.h"
#include "game/ui/screen_links.h"

#include <algorithm>

namespace yoink {

void SnapDotsLevel::Describe(TypeBuilder<SnapDotsLevel>& t) {
  t.Field("armStart", &SnapDotsLevel::armStart)
      .Field("nextDotColor", &SnapDotsLevel::nextDotColor)
      .Field("dotsList", &SnapDotsLevel::dotsList)
      .Field("modelFilled", &SnapDotsLevel::modelFilled)
      .Field("modelFilledSize", &SnapDotsLevel::modelFilledSize)
      .Field("pencilSprite", &SnapDotsLevel::pencilSprite)
      .Method("Init", &SnapDotsLevel::Init)
      .Method("HandReturn", &SnapDotsLevel::HandReturn)
      .Method("EndLevel", &SnapDotsLevel::EndLevel)
      .Method("ShowFilledModel", &SnapDotsLevel::ShowFilledModel)
      .Method("LaunchWinAnim", &SnapDotsLevel::LaunchWinAnim);
}

void SnapDotsLevel::Start() {
  hand = GetScene().FindObjectOfType<DragHand>();
  lvlRope = GetScene().FindObjectOfType<Rope>();
  // Both start positions are taken here, before play moves the hand and the arm's root, because
  // DoHandMove puts them back there at the end.
  if (hand) handStartPos = hand->GetTransform().Position();
  if (armStart) armStartPos = armStart->GetTransform().Position();
  if (!hand) ReportLevelObjectError(*this, "hand", "no DragHand in the level; the figure cannot be drawn");
  if (!armStart) ReportLevelObjectError(*this, "armStart", "is not set; the arm stays at its start");
  Init();
}

void SnapDotsLevel::Init() {
  if (dotsList.size() < 2) {
    ReportLevelObjectError(*this, "dotsList", "needs at least two dots");
    return;
  }
  const size_t n = dotsList.size();
  for (size_t i = 0; i < n; ++i) {
    if (!dotsList[i]) {
      ReportLevelObjectError(*this, "dotsList", "has an empty entry; the figure cannot be closed");
      return;
    }
  }
  // The modulo makes a ring: of three dots, dot 2 gets (2 + 1) % 3 = 0 as its next. Dot 0 gets no
  // previous dot, which DrawLine relies on.
  for (size_t i = 0; i < n; ++i)
    dotsList[i]->InitDot(static_cast<int>(i), i == 0 ? nullptr : dotsList[i - 1].Get(), dotsList[(i + 1) % n].Get());
  dotsList[0]->SetColor(nextDotColor);
}

void SnapDotsLevel::HandReturn() {
  if (!hand) return;
  if (Transform* first = hand->GetTransform().GetChild(0))
    if (auto* sr = first->Owner().GetComponent<SpriteRenderer>(); sr && pencilSprite) sr->SetSprite(pencilSprite);
  // The figure is traced backwards: the hand stands on dot 0, so dots 0, 1, 2 become 2, 1, 0 and
  // the trace ends on dot 0 again. The list stays reversed, so later code must not take an index
  // for an id.
  std::reverse(dotsList.begin(), dotsList.end());
  DoHandMove(0);
}

// Calls itself from each tween's callback with the next index, and once i reaches the list's size
// goes on to the walk home. Four dots take 4 x 0.5 s and the walk 1 s, so EndLevel comes after
// about 3 s. An empty entry makes the hand spend its half second in place.
void SnapDotsLevel::DoHandMove(int i) {
  if (!hand) return;
  TweenManager& tw = GetEngine().Tweens();
  Ref<SnapDotsLevel> self(this);
  if (i < static_cast<int>(dotsList.size())) {
    Dot* dot = dotsList[static_cast<size_t>(i)].Get();
    glm::vec3 to = dot ? dot->GetTransform().Position() : hand->GetTransform().Position();
    tw.Move(&hand->Object(), to, 0.5f).SetEase(Ease::Linear).OnComplete([self, i] {
      if (self) self->DoHandMove(i + 1);
    });
    return;
  }
  if (lvlRope) lvlRope->Object().SetActive(true);
  if (armStart) armStart->GetTransform().SetPosition(armStartPos);
  // Dot 0's first line ran from the arm's root: it goes, the figure stays.
  if (Dot* first = dotsList.back().Get())
    if (Transform* line = first->GetTransform().Find("Line")) line->Owner().SetActive(false);
  tw.Move(&hand->Object(), handStartPos, 1.0f).OnComplete([self] {
    if (self) self->EndLevel();
  });
}

void SnapDotsLevel::EndLevel() {
  Ref<SnapDotsLevel> self(this);
  if (!modelFilled) {
    ReportLevelObjectError(*this, "modelFilled", "is not set; the level is won without its picture");
    LaunchWinAnim();
    return;
  }
  GetEngine().Tweens().Fade(modelFilled.Get(), 1.0f, 0.5f).OnComplete([self] {
    if (self) self->ShowFilledModel();
  });
}

void SnapDotsLevel::ShowFilledModel() {
  TweenManager& tw = GetEngine().Tweens();
  for (const Ref<Dot>& d : dotsList) {
    if (!d) continue;
    if (d->dotText)
      if (SpriteRenderer* r = d->dotText->Renderer()) tw.Fade(r, 0.0f, 0.2f);
    if (d->dotImage) tw.Fade(d->dotImage.Get(), 0.0f, 0.2f);
  }
  Ref<SnapDotsLevel> self(this);
  if (!modelFilled) return;
  tw.Scale(&modelFilled->Object(), modelFilledSize, 1.0f).SetEase(Ease::OutBack).OnComplete([self] {
    if (self) self->LaunchWinAnim();
  });
}

void SnapDotsLevel::LaunchWinAnim() {
  finished_ = true;
  Dot* first = nullptr;
  // Searched by id because HandReturn has reversed the list. Hiding this dot's parent takes along
  // whatever else hangs under it.
  for (const Ref<Dot>& d : dotsList)
    if (d && d->id == 0) first = d.Get();
  if (first)
    if (GameObject* parent = first->Object().Parent()) parent->SetActive(false);
  if (GameController::instance) GameController::instance->DoWin();
}

// ---------------------------------------------------------------- dots

void Dot::Describe(TypeBuilder<Dot>& t) {
  t.Field("dotImage", &Dot::dotImage)
      .Field("dotLocked", &Dot::dotLocked)
      .Field("id", &Dot::id)
      .Field("isLast", &Dot::isLast)
      .Field("dotText", &Dot::dotText)
      .Method("ConnectToDot", &Dot::ConnectToDot)
      .Method("SetDotAsNext", &Dot::SetDotAsNext)
      .Method("DrawLine", &Dot::DrawLine);
}

void Dot::Awake() {
  _snapDotLevel = GetScene().FindObjectOfType<SnapDotsLevel>(true);
  // The number label has a sprite renderer of its own, so children with a DotNumber are passed
  // over; otherwise a label listed first would be taken for the dot's picture.
  if (!dotImage)
    for (Transform* c : GetTransform().Children())
      if (auto* sr = c->Owner().GetComponent<SpriteRenderer>(); sr && !c->Owner().GetComponent<DotNumber>()) {
        dotImage = sr;
        break;
      }
  if (!dotText) dotText = GetComponentInChildren<DotNumber>(true);
  if (!dotImage) ReportLevelObjectError(*this, "dotImage", "is not set and no picture is among the dot's children");
}

void Dot::InitDot(int i, Dot* lastDot, Dot* nextDot) {
  id = i;
  Object().SetName("Dot_" + std::to_string(i));
  if (dotText) dotText->SetNumber(i);
  _lastDot = lastDot;
  _nextDot = nextDot;
  dotLocked = i != 0;
}

void Dot::SetColor(const Color& c) {
  if (dotImage) dotImage->SetColor(c);
}

void Dot::OnTriggerEnter(const Contact& c) {
  if (dotLocked || !c.other) return;
  if (!c.other->GetComponent<DragHand>() && !c.other->GetComponentInParent<DragHand>()) return;
  ConnectToDot();
}

void Dot::DrawLine() {
  glm::vec3 from = GetTransform().Position();
  SnapDotsLevel* level = _snapDotLevel.Get();
  // Dot 0 has no previous dot, so both its lines start at the rope's root: the first at the arm's
  // start, the closing one at the last dot, where armStart has been moved by then. That is why
  // armStart moves only after the line is drawn.
  if (_lastDot)
    from = _lastDot->GetTransform().Position();
  else if (level && level->lvlRope)
    from = level->lvlRope->RootPosition();
  // The name matters: DoHandMove looks this child up as "Line".
  GameObject* line = GetScene().CreateObject("Line");
  line->GetTransform().SetParent(&GetTransform(), false);
  auto* lr = line->AddComponent<LineRenderer>();
  lr->SetWidth(0.05f, 0.05f);
  lr->SetColors(Color{0, 0, 0, 1}, Color{0, 0, 0, 1});
  lr->SetPositions({from, GetTransform().Position()});
  if (level && level->armStart) {
    glm::vec3 at = dotImage ? dotImage->GetTransform().Position() : GetTransform().Position();
    level->armStart->GetTransform().SetPosition(at);
  }
}

void Dot::ConnectToDot() {
  DrawLine();
  SetColor(id == 0 ? kFirstConnected : kConnected);
  dotLocked = true;
  SnapDotsLevel* level = _snapDotLevel.Get();
  if (isLast && level) {
    // The figure is closed: from here the level plays itself out and wins, so the
    // HUD's buttons stand down (a skip now would win a second time), as they do
    // when the hand grabs its target.
    screens::SetPlayState(false);
    if (GameController::instance && GameController::instance->currentLevel)
      GameController::instance->currentLevel->BlockLv = true;
    else if (level->hand && level->hand->Lvme)
      level->hand->Lvme->BlockLv = true;
    if (DragHand* h = level->hand.Get()) {
      h->GetTransform().SetPosition(GetTransform().Position());
      if (h->rdMe) h->rdMe->SetVelocity({0, 0, 0});
      h->Block = false;
    }
    if (level->lvlRope) level->lvlRope->Object().SetActive(false);
    level->HandReturn();
  }
  // Dot 0 becomes the closing dot only now that it has had its first touch; set any earlier, that
  // first touch would end the level. Clearing its next dot keeps the closing touch from unlocking
  // dot 1 again.
  if (id == 1 && level && !level->dotsList.empty() && level->dotsList[0]) {
    Dot* first = nullptr;
    for (const Ref<Dot>& d : level->dotsList)
      if (d && d->id == 0) first = d.Get();
    if (first) {
      first->_nextDot = {};
      first->isLast = true;
    }
  }
  if (_nextDot) _nextDot->SetDotAsNext();
}

void Dot::SetDotAsNext() {
  SetColor(kNext);
  dotLocked = false;
}

}  // namespace yoink
