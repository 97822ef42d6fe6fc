#pragma once
// BackButton: the keys a desktop player expects. Esc (and a phone's back key)
// presses the back button of whatever is on top: a popup's close, the HUD's way
// back to the level grid, the grid's way home; on the home screen it quits the
// game. M and S switch the music and the sound effects as the home screen's
// buttons do, on any screen.
//
// Keys are ignored while the screen fade covers a switch (the buttons under it
// cannot be pressed either) and while the consent question or a house ad is up
// (the player answers those with their own buttons). One per scene, anywhere.

#include "engine/core/component.h"

namespace yoink {

class BackButton : public Component {
  YOINK_COMPONENT(BackButton)
 public:
  static void Describe(TypeBuilder<BackButton>& t);

  // What each key does, callable on their own (scripts, tests).
  void OnBack();
  void ToggleMusic();
  void ToggleSound();

  void Update() override;
};

}  // namespace yoink
