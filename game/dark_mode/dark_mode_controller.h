#pragma once
// DarkModeController: the black cover and the two halos over a dark level. One
// lives in the main scene (GameController::darkModeController).
//
// A level loaded while dark mode is on (SectionSettings::DarkModeEnabled, set by
// the dark page of the level grid) is darkened as soon as the controller sees it
// become the game controller's current level: the level is frozen, the halos
// are placed on the hand and on the target (the first object of the level's
// offWin list, else its object named "target"), and the cover fades in over
// `fadeDuration`; play starts when the fade ends. The cover hides the level's
// scenery (it sits in the Foreground layer below the hand, the arm and the
// target); each halo is a light: the cover (a DarkCover beside the faded
// sprite) opens softly around it, so the player sees what lies near the hand
// and the target and has to find the way past the traps further off.
//
// DeactivateDarkModeOnLevel (the HUD closed) clears the cover at once and
// removes the halos 1 s later; darkening again within that second keeps them.
//
// Dark progress: a won dark level opens the next one (OnDarkLevelWon) and leaves
// the classic levels' progress alone.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>

namespace yoink {

class SpriteRenderer;
class LevelContent;

class DarkModeController : public Component {
  YOINK_COMPONENT(DarkModeController)
 public:
  static void Describe(TypeBuilder<DarkModeController>& t);

  std::string haloPrefab;           // resource path of the halo ("DarkLevels/Halo")
  Ref<SpriteRenderer> fadeScreen;   // the black cover
  float fadeDuration = 1;
  Ref<GameObject> handHalo, targetHalo;

  // Darkens the current level: halos, then the cover fades in.
  void ActivateDarkModeOnLevel();
  // Lifts the darkness (the HUD closed).
  void DeactivateDarkModeOnLevel();
  void InstantiateHalos();
  void DestroyHalos();
  // Fades the cover in (over fadeDuration) or out (over 0.1 s); play resumes when it ends.
  void FadeInOut(bool toIn);
  void OnActivationCompleteCallback();

  // A dark level was won: it counts as passed (LastDarkLevel) and the next
  // dark level becomes the current one (CurrentDarkLevel, at most 780), so
  // "next" plays it and "replay" steps back to the one just won.
  static void OnDarkLevelWon();

  void LateUpdate() override;

 private:
  LevelContent* CurrentLevel() const;
  // Hands the halos to the cover as its lights.
  void LightCover();
  GameObject* MakeHalo(GameObject* parent);
  Ref<LevelContent> seenLevel_;
  bool fadingIn_ = false;
};

}  // namespace yoink
