#pragma once
// HouseAdOverlay: the house ad on screen while a rewarded video plays. A little ad
// for the game itself over a dimmed screen, with a countdown ("Reward in 3") and a
// close button ("X"). When the countdown is over it reads "Reward earned!" for a
// moment and then finishes the ad, which pays the reward once; the close button
// ends it at once, paying only if the countdown was already over.
//
// The publisher services build it when a house ad opens and remove it when the ad
// ends (publisher_services.h); it draws above every other canvas. It counts on
// unscaled time, so it plays while the game is paused.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string>

namespace yoink {

class Button;
class Scene;
class Text;

class HouseAdOverlay : public Component {
  YOINK_COMPONENT(HouseAdOverlay)
 public:
  static void Describe(TypeBuilder<HouseAdOverlay>& t);

  static constexpr int kSortingOrder = 32000;
  static constexpr float kEarnedSeconds = 1.0f;  // how long "Reward earned!" shows

  // Builds the overlay as a new root object.
  static HouseAdOverlay* Create(Scene& scene);

  // What the countdown line reads now.
  const std::string& Countdown() const { return countdown_; }
  Button* CloseButton() const;

  void Update() override;

 private:
  void OnClickClose();
  void End();

  Ref<Text> countdownText_;
  Ref<Button> close_;
  std::string countdown_;
  float earnedFor_ = 0;
  bool ended_ = false;
};

}  // namespace yoink
