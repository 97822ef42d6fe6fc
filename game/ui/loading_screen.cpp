/*
 * Keeps an opaque cover over the game until the consent notice arrives, then fades it once. Awake
 * blackens the cover and blocks taps, Start either calls Init directly or subscribes it to the
 * notice, and Init does the fade. subscribed_ tells OnDestroy whether a handler is still
 * registered, and faded_ leaves repeated Init calls without effect.
 */
#include "game/ui/loading_screen.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/publisher_sdk/orvel_sdk.h"

namespace yoink {

void LoadingScreen::Describe(TypeBuilder<LoadingScreen>& t) {
  t.Field("isUI", &LoadingScreen::isUI).Method("Init", &LoadingScreen::Init);
}

Component* LoadingScreen::Cover() const {
  if (isUI) return Object().GetComponent<Image>();
  return Object().GetComponent<SpriteRenderer>();
}

void LoadingScreen::SetCatchesPointer(bool on) {
  if (!isUI) return;
  if (auto* image = Object().GetComponent<Image>()) image->SetRaycastTarget(on);
}

void LoadingScreen::Awake() {
  Component* cover = Cover();
  if (!cover) {
    GetEngine().GetLog().Error("LoadingScreen on \"{}\": isUI is {} but the object has no {}; nothing is covered",
                               Object().Name(), isUI ? "true" : "false", isUI ? "Image" : "SpriteRenderer");
    return;
  }
  dynamic_cast<ColorTarget*>(cover)->SetColor(Color{0, 0, 0, 1});
  // Taps on the black cover must not reach the hidden screens behind it.
  SetCatchesPointer(true);
}

void LoadingScreen::Start() {
  OneShotEvent& ready = OrvelUserConsent::GDPRCallbacks().OnInitialized;
  if (ready.HasFired()) {
    Init(ready.Succeeded());
    return;
  }
  ready += Callback<bool>::Member(this, &LoadingScreen::Init);
  subscribed_ = true;
}

void LoadingScreen::OnDestroy() {
  // The handler is bound to this object, so it has to come off before the object goes. Removal
  // needs a callback built from the same object and method as in Start.
  if (subscribed_) OrvelUserConsent::GDPRCallbacks().OnInitialized -= Callback<bool>::Member(this, &LoadingScreen::Init);
  subscribed_ = false;
}

void LoadingScreen::Init(bool /*status*/) {
  subscribed_ = false;  // the notice fires once and forgets its handlers
  if (faded_) return;
  faded_ = true;
  Component* cover = Cover();
  if (!cover) return;
  // Taps pass through from the start of the fade, not its end, so the screens behind can already
  // be used during that second.
  SetCatchesPointer(false);
  GetEngine().Tweens().Fade(cover, 0.0f, kFadeSeconds);
}

}  // namespace yoink
