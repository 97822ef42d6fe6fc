#pragma once
// The snap-dots level: connect the dots with the hand. Only the next dot takes
// the hand (blue); each touch draws a straight line from the previous dot and
// moves the arm's root (`armStart`, which the rope's root follows) to the dot.
// After the last dot the first one is next again; closing the figure blocks the
// level, turns the hand into a pencil that traces the figure back through every
// dot (0.5 s each), walks it home (1 s), shows the filled picture and wins.
//
// SnapDotsLevel sits on the level (one per scene), a Dot on each dot: a trigger
// collider, a picture and a number label (DotNumber) among its children. The
// hand's rig is wired with the rope's rootObject at `armStart`.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <glm/vec3.hpp>

#include <vector>

namespace yoink {

class SpriteRenderer;
class DotNumber;
class DragHand;
class Rope;
class Dot;

class SnapDotsLevel : public Component {
  YOINK_COMPONENT(SnapDotsLevel)
 public:
  static void Describe(TypeBuilder<SnapDotsLevel>& t);

  Ref<GameObject> armStart;
  Color nextDotColor{0, 0, 1, 1};
  std::vector<Ref<Dot>> dotsList;
  Ref<SpriteRenderer> modelFilled;
  glm::vec3 modelFilledSize{1.0f};
  Sprite pencilSprite;
  Ref<Rope> lvlRope;
  Ref<DragHand> hand;
  glm::vec3 handStartPos{0.0f}, armStartPos{0.0f};

  void Init();
  void HandReturn();
  void DoHandMove(int dotIndex);
  void EndLevel();
  void ShowFilledModel();
  void LaunchWinAnim();

  // LaunchWinAnim has run (the win was asked for).
  bool Finished() const { return finished_; }

  void Start() override;

 private:
  bool finished_ = false;
};

class Dot : public Component {
  YOINK_COMPONENT(Dot)
 public:
  static void Describe(TypeBuilder<Dot>& t);

  static inline const Color kNext{0, 0, 1, 1};
  static inline const Color kFirstConnected{1, 0, 1, 1};
  static inline const Color kConnected{0, 0, 0, 1};

  Ref<SpriteRenderer> dotImage;
  bool dotLocked = false;
  int id = 0;
  bool isLast = false;
  Ref<DotNumber> dotText;
  Ref<Dot> _lastDot, _nextDot;
  Ref<SnapDotsLevel> _snapDotLevel;

  void InitDot(int i, Dot* lastDot, Dot* nextDot);
  void ConnectToDot();
  void SetDotAsNext();
  void DrawLine();
  void SetColor(const Color& c);

  void Awake() override;
  void OnTriggerEnter(const Contact& c) override;
};

}  // namespace yoink
