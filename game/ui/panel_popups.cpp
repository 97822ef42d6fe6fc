/*
 * Opens and closes small panels over a dimmed backdrop and lets derived popups add an action or a
 * text. PanelPopup supplies the shared cycle: OnOpen activates the object, runs the BeforeOpen
 * step and scales the panel up, and OnClose undoes the scale, the backdrop and the activation. The
 * button handlers act through the scene's Bridge and then close the popup.
 */
#include "game/ui/panel_popups.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "game/ads/bridge.h"
#include "game/flow/section_settings.h"
#include "game/ui/ui_controller.h"

#include <string>

namespace yoink {

void PanelPopup::Describe(TypeBuilder<PanelPopup>& t) {
  t.Field("container", &PanelPopup::container)
      .Method("OnOpen", &PanelPopup::OnOpen)
      .Method("Show", &PanelPopup::Show)
      .Method("OnClose", &PanelPopup::OnClose);
}

void PanelPopup::OnOpen() {
  Object().SetActive(true);
  BeforeOpen();
  if (container) GetEngine().Tweens().Scale(container, 1.0f, 0.5f).SetEase(Ease::OutBack);
  if (UIController::instance) UIController::instance->FadeInPanel();
}

void PanelPopup::OnClose() {
  if (UIController::instance) UIController::instance->FadeOutPanel();
  if (container) {
    // The opening tween may still be running and would scale the panel up again after the reset.
    // Scale 0 is also where the next OnOpen starts growing from.
    GetEngine().Tweens().KillTarget(container.Get());
    container->GetTransform().SetLocalScale(glm::vec3(0.0f));
  }
  Object().SetActive(false);
}

void SkipLevelsPopup::Describe(TypeBuilder<SkipLevelsPopup>& t) {
  t.Base<PanelPopup>().Method("OnAcceptButtonClick", &SkipLevelsPopup::OnAcceptButtonClick);
}

void SkipLevelsPopup::OnAcceptButtonClick() {
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->SkipLevels();
  else GetEngine().GetLog().Error("SkipLevelsPopup: no Bridge in the scene for the level skip");
  OnClose();
}

void UnlockMoreLevelPopup::Describe(TypeBuilder<UnlockMoreLevelPopup>& t) {
  t.Base<PanelPopup>().Field("contentText", &UnlockMoreLevelPopup::contentText).Method("UpdateText", &UnlockMoreLevelPopup::UpdateText);
}

// The count runs to the next multiple of ten: last 7 gives 3 levels for 4 more (6 + 4 = 10), last
// 23 gives 7 for 10 more, and last 20 gives 10, not 0.
void UnlockMoreLevelPopup::UpdateText() {
  const int last = SectionSettings::LastLevel();
  // Six dark levels open below level 10, then ten more per ten normal levels.
  const int toGo = 10 - last % 10;
  const int more = last < 10 ? 4 : 10;
  if (contentText)
    contentText->SetText("Finish " + std::to_string(toGo) + " levels in normal mode to unlock " + std::to_string(more) +
                         " more in dark mode");
}

void PrivacyPolicyPopup::Describe(TypeBuilder<PrivacyPolicyPopup>& t) {
  t.Base<PanelPopup>().Method("OnGoButtonClick", &PrivacyPolicyPopup::OnGoButtonClick);
}

void PrivacyPolicyPopup::OnGoButtonClick() {
  // With no Bridge the page is skipped without a log entry, and the popup closes either way.
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->OpenPrivacyPage();
  OnClose();
}

void CheckGamesPopup::Describe(TypeBuilder<CheckGamesPopup>& t) {
  t.Base<PanelPopup>().Method("OnGoButtonClick", &CheckGamesPopup::OnGoButtonClick);
}

void CheckGamesPopup::OnGoButtonClick() {
  if (Bridge* bridge = Bridge::instance(GetScene())) bridge->OpenKorvoStorePage();
  OnClose();
}

}  // namespace yoink
