#pragma once
// SponsoredCampaigns: when remote configuration turns GameConfig::useMonetizr on,
// joins the sponsored-campaign service and declares the three rewards it may pay:
// a free hint, a free skip and one hand skin (drawn once per run from the shop's
// skins authored as not unlocked). A free hint or skip is a flag (1), not a count.
//
// The service's key and the advertising id come from a settings file in content/
// (settingsPath, "Catalogues/SponsoredSettings"); neither is ever logged or shown.
// On the desktop the advertising-id lookup gives the settings' id, empty by
// default, with ad tracking limited.
//
// An ordinary component of the main scene; registration happens once per run,
// after remote configuration is ready.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/shop/shop_catalogue.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace yoink {

class SponsoredCampaignSdk;

class SponsoredCampaigns : public Component {
  YOINK_COMPONENT(SponsoredCampaigns)
 public:
  static void Describe(TypeBuilder<SponsoredCampaigns>& t);

  std::string settingsPath = "Catalogues/SponsoredSettings";
  glm::vec2 teaserPos{150.0f, 560.0f};  // canvas units from the bottom-left corner
  Sprite hintIcon;
  Sprite skipIcon;
  Sprite handIcon;  // replaced by the offered skin's picture
  Callback<> _onRequestComplete;
  Callback<bool> _soundSwitch;
  Callback<bool> _onUIVisible;
  Callback<std::string> userEvent;
  std::optional<HandItem> randomHandSkin;

  void Init();
  void AddHint();
  void AddSkip();
  void AddSkin();
  void OnRequestComplete();
  void OnSoundSwitch(bool isOn);
  void OnUIVisible(bool isOn);
  // The device's advertising id and whether the player limits ad tracking.
  void GetAdvertisingId(std::string& advertisingID, bool& limitAdvertising) const;

  // The service this registers with (made on Init), or null.
  SponsoredCampaignSdk* Sdk() const { return sdk_.Get(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadSettings();

  // Settings; private so no reflection, log or script ever reads them.
  std::string apiKey_;
  std::string advertisingId_;
  bool limitAdTracking_ = true;
  bool settingsLoaded_ = false;
  bool initDone_ = false;
  bool waitingForConfig_ = false;
  Callback<> initHandler_;
  Ref<SponsoredCampaignSdk> sdk_;
};

}  // namespace yoink
