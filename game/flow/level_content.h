#pragma once
// LevelContent: the root component of every level, its stage manager. It knows
// which of the level's objects to destroy, show, hide or fade when the level is
// won, lost or skipped, which animations its characters play for each outcome,
// where the hint path is, and whether input is blocked (BlockLv). It stages the
// level's part of the ending and calls the game controller back 1 s later.
//
// Designers fill the lists in the level file; missing entries are skipped (except
// in objectShowSkip and objectOffSkip); an empty animation name plays nothing.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <string>
#include <vector>

namespace yoink {

class SpriteRenderer;
class SkeletonAnimation;
class handHint;
class LevelSound;

class LevelContent : public Component {
  YOINK_COMPONENT(LevelContent)
 public:
  static void Describe(TypeBuilder<LevelContent>& t);

  bool BlockLv = false;
  std::vector<Ref<GameObject>> ObjectDelete;
  std::vector<Ref<GameObject>> offWin;
  std::vector<Ref<GameObject>> offClose;
  std::vector<Ref<GameObject>> ObjectShowWin;
  std::vector<Ref<GameObject>> ObjectShowClose;
  std::vector<Ref<SpriteRenderer>> ShowWin;
  std::vector<Ref<SpriteRenderer>> ShowOver;
  std::vector<Ref<SpriteRenderer>> off;
  Ref<SkeletonAnimation> nv1, nv2, nv3;
  std::string nameAnim1win, nameAnim2win, nameAnim3win;
  std::string nameAnim1Close, nameAnim2Close, nameAnim3Close;
  std::string nameAnim1Close2, nameAnim2Close2;
  std::vector<Ref<SkeletonAnimation>> skeShowWin;
  std::vector<Ref<SkeletonAnimation>> skeShowOver;
  std::vector<Ref<SkeletonAnimation>> skeOffWin;
  std::vector<Ref<SkeletonAnimation>> skeOffClose;
  Ref<handHint> ObjHint;
  Ref<GameObject> Tutorial;
  Ref<GameObject> stt;
  Ref<SpriteRenderer> endingWin;
  std::vector<Ref<GameObject>> ShowPosClose2;
  std::vector<Ref<GameObject>> OffPosClose2;
  std::vector<Ref<GameObject>> objectShowSkip;
  std::vector<Ref<GameObject>> objectOffSkip;
  bool modelClose = false;
  Ref<LevelSound> levelSound;  // found among the children when the level wakes

  // Runs the win sequence; `callback` 1 s later.
  void Win(Callback<> callback);
  // Runs the loss sequence; `callback` 1 s later. Does not block input: the hand
  // already did when it touched the trap.
  void Lose(Callback<> callback);
  // Hides the tutorial hand and shows (true) or hides the hint path.
  void Hint(bool data);
  void OnSkipLevel();
  // The outcome staging: true for a win, false for a loss.
  void Chay(bool model);
  // Fades a character in (`model` true) or out over `time` seconds, a frame at a time.
  Routine chaychay(Ref<SkeletonAnimation> nv, float time, bool model);

  void Awake() override;
  void Start() override;
};

// Shrinks its object on screens narrower than 9:16 (when it wakes).
class ScaleLevelPlay : public Component {
  YOINK_COMPONENT(ScaleLevelPlay)
 public:
  static void Describe(TypeBuilder<ScaleLevelPlay>&) {}
  void Awake() override;
};

// Stretches its object (a background) to the game view's ratio (when it wakes).
class ScaleScreen : public Component {
  YOINK_COMPONENT(ScaleScreen)
 public:
  static void Describe(TypeBuilder<ScaleScreen>&) {}
  void Awake() override;
};

// The touch area of the lower half of the game view, where the anchor point is
// dropped: at start its rectangle and its 2D box collider take the reference
// canvas's width and half its height (1080 x 960).
class GameArea : public Component {
  YOINK_COMPONENT(GameArea)
 public:
  static void Describe(TypeBuilder<GameArea>& t);
  Ref<GameObject> anchorPointObj;
  void Start() override;
};

// r = view width / view height / 0.5625 for the letterboxed game view (1 when
// the view is 9:16, whatever the window's shape).
float ScreenRatioToPortrait(const Engine& engine);

}  // namespace yoink
