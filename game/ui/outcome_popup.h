#pragma once
// OutcomePopup: what the win and lose popups share: the panel faded in by its
// alpha, the finished level's view moved and shrunk into the popup's frame, the
// encouragement title, the next button held disabled for the first second, the
// buttons popping in, and the ways on (next, replay, the level grid), each taken
// at full cover of the screen fade.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <functional>
#include <string>
#include <vector>

namespace yoink {

class Button;
class RectTransform;
class CanvasGroup;
class Text;

class OutcomePopup : public Component {
  YOINK_COMPONENT(OutcomePopup)
 public:
  static void Describe(TypeBuilder<OutcomePopup>& t);

  Ref<CanvasGroup> container;
  // Its first child is the view of the finished level; none: the game
  // controller's level parent.
  Ref<GameObject> levelPlay;
  Ref<GameObject> rootShowLevel;
  // The frame the level view is seen through: while the popup shows, the view is
  // drawn only inside the frame's window (its rectangle less the border the frame
  // draws round it, half its size delta on each side). None: no clipping.
  Ref<RectTransform> levelFrame;
  Ref<Text> tittleText;
  Ref<Button> buttonNextAnimated;
  Ref<Button> buttonNext;
  // Each carries a TweenAnimation with the id "Display".
  std::vector<Ref<GameObject>> listButton;
  std::vector<std::string> tittleRandoms;

  // The level view's size inside the frame.
  static constexpr float kLevelViewScale = 0.625f;

  // Saved progress moves on by one level (see the .cpp). `advanceLevel` false
  // (a bonus level was won) redraws the grid cells only.
  static void AdvanceProgress(bool advanceLevel);
  // The move to the next level, after the fade: the next level with the HUD, or
  // after the last level the level grid from level 1.
  void FixNext();

 protected:
  // Activates the popup and pops its buttons in.
  void OpenCommon();
  // A title drawn from the first `count` entries of tittleRandoms.
  void PickTitle(int count);
  void FadeInContainer(std::function<void()> onDone);
  void SetNextButtons(bool interactable);
  // Moves the finished level into the frame; `onScaled` runs when it is there.
  void ShowLevelView(std::function<void()> onScaled);
  void CheckRateLater();
  void OnDisable() override;
  void HideButtons();
  void Replay(bool won);
  void BackToGrid(bool musicFirst);
  virtual void BeforeNextLevel() {}
  virtual void Close() = 0;

 private:
  // Clips the level holder's drawing to the frame's window; false lets it go.
  void ClipLevelView(GameObject* holder, bool on);
  Ref<GameObject> clippedHolder_;
};

}  // namespace yoink
