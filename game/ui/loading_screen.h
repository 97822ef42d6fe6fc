#pragma once
// LoadingScreen: the black cover that hides the game at launch until the publisher
// services are ready (the consent step is over). It turns opaque black when it
// wakes, and once the services report ready it fades out over a second and stays
// on, fully transparent, letting the pointer through.
//
// The cover is the object's Image (isUI true) or its SpriteRenderer (isUI false).
// When the services were already ready before the cover started (their ready
// notice fires once and drops later handlers), it fades out at once rather than
// hiding the game for good.

#include "engine/core/component.h"

namespace yoink {

class ColorTarget;

class LoadingScreen : public Component {
  YOINK_COMPONENT(LoadingScreen)
 public:
  static void Describe(TypeBuilder<LoadingScreen>& t);

  bool isUI = true;

  static constexpr float kFadeSeconds = 1.0f;

  // Fades the cover out; `status` (the services' success flag) does not matter:
  // the game shows either way.
  void Init(bool status);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The Image or SpriteRenderer the cover is drawn with (per isUI), or null.
  Component* Cover() const;
  void SetCatchesPointer(bool on);

  bool subscribed_ = false;
  bool faded_ = false;
};

}  // namespace yoink
