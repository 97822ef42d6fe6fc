#pragma once
// WrapDotsLevel: the bonus level where the arm is a drawing string. The player
// winds the arm round the numbered dots in their order; the dots show the
// progress (wound: grey, next: green, the rest: black). Once every dot is wound
// in order the pencil (the level's "target") pops up; the hand takes it like
// any target, and on the walk back it draws a line behind it. When it comes back
// over the first dot the drawing is done: the outline gives way to the filled
// picture, the dots shrink away and the win effect plays, and the hand's return
// wins the level as usual.
//
// One per scene. Each dot is a child of `dotParent` with a sprite renderer, a
// number label (a DotNumber child) and a child collider on the wall layer that
// the arm winds round. The rope reports its winding through a WrapDotDetection
// on its object, which the level adds when it starts.
//
// The drawing starts when the hand sets off back with the pencil (the level
// watches the hand, so a wrap-dots level draws wherever it is played).
// `firstDotReach` is how close the hand must come to the first dot to close the
// drawing: the arm's bends stand off the dot's peg by the peg's radius and the
// arm's own, so a level sets it to about their sum; the 0.05 default only
// closes on a hand that passes right over the dot's centre.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <glm/vec3.hpp>

#include <vector>

namespace yoink {

class LineRenderer;
class SpriteRenderer;
class DragHand;

class WrapDotsLevel : public Component {
  YOINK_COMPONENT(WrapDotsLevel)
 public:
  static void Describe(TypeBuilder<WrapDotsLevel>& t);

  Ref<GameObject> dotParent;
  std::vector<Ref<GameObject>> dotList;
  Ref<LineRenderer> trailPrefab;   // an inactive line in the level, copied per line
  Ref<GameObject> drawParent;
  Ref<GameObject> targetPencil;
  Ref<SpriteRenderer> model;       // the outline
  Ref<SpriteRenderer> filledModel;
  float endModelScale = 1;
  Ref<GameObject> modelThinkObj;
  Ref<GameObject> fxWinPrefab;     // an inactive effect in the level, copied at the win
  Sprite pencilHand;
  Ref<LineRenderer> currentTrail;
  std::vector<glm::vec3> points;
  bool canDrawLine = false;
  Ref<GameObject> lvlRope;
  Ref<DragHand> hand;
  float firstDotReach = 0.05f;

  void Init();
  // Re-reads which dots the arm is wound round (WrapDotDetection calls it).
  void UpdateWrappedDotList();
  void UpdateDotColor(int nextDotIndex);
  void EnablePencil(bool value);
  void CreateLine();
  void DrawLine();
  void UpdateLinePoints();
  void WinAnimations();
  void OnLastDotTrigger();

  // The objects the arm is wound on, in order, each once (child 0 excluded).
  std::vector<GameObject*> WoundObjects() const;
  // The win animation has started.
  bool Drawn() const { return drawn_; }

  void Start() override { Init(); }
  void Update() override;

 private:
  void StartDrawing();
  bool drawStarted_ = false;
  bool drawn_ = false;
};

// WrapDotDetection: on the rope's object; 0.2 s after the arm gains or loses a
// piece it asks the scene's WrapDotsLevel to re-read the winding.
class WrapDotDetection : public Component {
  YOINK_COMPONENT(WrapDotDetection)
 public:
  static void Describe(TypeBuilder<WrapDotDetection>& t);
  Ref<WrapDotsLevel> wrapDotsLevel;
  void Start() override;
  void Update() override;

 private:
  size_t lastChildCount_ = 0;
};

}  // namespace yoink
