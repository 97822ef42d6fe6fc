#pragma once
// Tells the player, once a launch, that their progress is not being saved: the
// profile is read-only or held by another copy of the game, or a save failed (a
// full disk). A strip near the top of the screen for a few seconds, under the HUD's
// buttons and taking no touches; the game plays on.
// Lives in the main scene; it watches the preference store each frame.

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <string_view>

namespace yoink {

class GameObject;

class SaveProblemNotice : public Component {
  YOINK_COMPONENT(SaveProblemNotice)
 public:
  static constexpr std::string_view kMessage = "Your progress can't be saved right now";
  static constexpr float kShowSeconds = 6.0f;
  static constexpr int kSortingOrder = 30500;  // over the screens, under the publisher's overlays

  bool shown = false;  // the notice has been put up this launch

  static void Describe(TypeBuilder<SaveProblemNotice>& t);
  void Update() override;

 private:
  Ref<GameObject> strip_;
  float left_ = 0;
};

}  // namespace yoink
