#pragma once
// BaseButton: the little squash a button gives when pressed: it swells by
// percentScale over 0.05 s and settles back over 0.05 s, with the button sound,
// then fires completedAnimCallback. A press during the squash is dropped.

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace yoink {

class BaseButton : public Component {
  YOINK_COMPONENT(BaseButton)
 public:
  static void Describe(TypeBuilder<BaseButton>& t);

  UiEvent completedAnimCallback;
  float percentScale = 110.0f;
  bool isAnimRun = false;
  bool isSound = true;

  void ButtonClick();
};

}  // namespace yoink
