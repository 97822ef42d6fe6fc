#pragma once
// LoadingAdsPopup: the wait for a rewarded video. Asked for a video while none is
// loaded, a screen opens it: the waiting view (Loadding) shows over the dimmed
// backdrop while the popup asks the house ads once at once and then once a second.
// As soon as a video is ready the popup closes and runs what the screen wanted to
// do with it; after five checks without one it shows the no-video view (Novideo)
// and stays until the player closes it, and the screen's action is dropped.
//
// Opening it while a video is already ready shows nothing and runs the action at
// once. Closing a popup that is not open does nothing. The popup is inactive
// until opened and again a quarter second after it closes.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>

namespace yoink {

class LoadingAdsPopup : public Component {
  YOINK_COMPONENT(LoadingAdsPopup)
 public:
  static void Describe(TypeBuilder<LoadingAdsPopup>& t);

  Ref<GameObject> Loadding;
  Ref<GameObject> Novideo;
  int32_t countCheck = 0;
  bool isOpen = false;

  static constexpr int kMaxChecks = 5;
  static constexpr float kCheckSeconds = 1.0f;
  static constexpr float kCloseDelay = 0.25f;

  // For the screens' video buttons: with no video loaded yet and a wait in the
  // scene (the screen controller's), opens it to run `retry` once a video is
  // there, and returns true; false when the video can be asked for now.
  static bool WaitIfNoVideo(Callback<> retry);

  // Waits for a video with nothing to run after (scenes and buttons).
  void OnOpen();
  // Waits for a video, then runs `whenReady` (may be empty) once the popup has
  // started closing. A second call while open restarts the checks and replaces
  // the pending action.
  void WaitForVideo(Callback<> whenReady);
  // Only when open: stops the checks, drops the pending action, and after
  // kCloseDelay lifts the backdrop and deactivates the popup.
  void OnClose();
  // Starts a fresh round of kMaxChecks checks: one now, then one every second.
  void CheckVideoAds();
  void CheckAvailableVideoAds();
  // Shows the no-video view in place of the waiting view.
  void OnNovideoAvailible();

 private:
  void ShowView(bool waiting);

  Callback<> whenReady_;
  // Counts openings, so that a close still waiting out its delay does not shut a
  // popup opened again meanwhile.
  uint32_t opening_ = 0;
};

}  // namespace yoink
