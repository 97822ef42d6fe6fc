#pragma once
// The small panel popups: the skip-ten-levels offer, the dark-mode unlock notice,
// the privacy notice and the more-games popup. Opening one grows its panel from
// nothing over 0.5 s while the backdrop dims; closing drops the panel back to
// scale 0 at once, so the next opening grows it again.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace yoink {

class Text;

class PanelPopup : public Component {
  YOINK_COMPONENT(PanelPopup)
 public:
  static void Describe(TypeBuilder<PanelPopup>& t);

  Ref<GameObject> container;

  void OnOpen();
  void Show() { OnOpen(); }
  void OnClose();

 protected:
  // Runs before the panel grows.
  virtual void BeforeOpen() {}
};

class SkipLevelsPopup : public PanelPopup {
  YOINK_COMPONENT(SkipLevelsPopup)
 public:
  static void Describe(TypeBuilder<SkipLevelsPopup>& t);
  // Ten levels on, then straight into the next level.
  void OnAcceptButtonClick();
};

class UnlockMoreLevelPopup : public PanelPopup {
  YOINK_COMPONENT(UnlockMoreLevelPopup)
 public:
  static void Describe(TypeBuilder<UnlockMoreLevelPopup>& t);
  Ref<Text> contentText;
  // How many normal levels open the next dark levels, and how many they open.
  void UpdateText();

 protected:
  void BeforeOpen() override { UpdateText(); }
};

class PrivacyPolicyPopup : public PanelPopup {
  YOINK_COMPONENT(PrivacyPolicyPopup)
 public:
  static void Describe(TypeBuilder<PrivacyPolicyPopup>& t);
  void OnGoButtonClick();
};

class CheckGamesPopup : public PanelPopup {
  YOINK_COMPONENT(CheckGamesPopup)
 public:
  static void Describe(TypeBuilder<CheckGamesPopup>& t);
  void OnGoButtonClick();
};

}  // namespace yoink
