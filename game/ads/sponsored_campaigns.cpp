/*
 * Joins the sponsored-campaign service once the game configuration is ready, and turns the rewards
 * it pays into saved flags and analytics events. Start either runs Init at once or hooks it to the
 * configuration's event. Init reads the settings, finds or adds the service component on the same
 * object, starts it and registers the rewards. The service then calls back into the Add methods.
 * Awake must come before Init, because the callbacks it fills are the ones Init passes to the
 * service.
 */
#include "game/ads/sponsored_campaigns.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/load_error.h"
#include "engine/resources/resources.h"
#include "game/ads/sponsored_campaign_sdk.h"
#include "game/flow/game_config.h"
#include "game/flow/section_settings.h"
#include "game/publisher_sdk/orvel_sdk.h"
#include "game/shop/shop_with_theme.h"
#include "game/ui/home.h"
#include "game/ui/ui_controller.h"

namespace yoink {

namespace {

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Counts one more reward in the saved counter and reports the count before it.
void CountReward(const char* eventName, int32_t (*get)(), void (*set)(int32_t)) {
  // With 4 saved, 5 is stored and the event carries 4, so the event's value is always one behind
  // the counter.
  const int32_t before = get();
  set(before + 1);
  OrvelAnalytics::NewDesignEvent(eventName, before);
}

}  // namespace

void SponsoredCampaigns::Describe(TypeBuilder<SponsoredCampaigns>& t) {
  t.Field("settingsPath", &SponsoredCampaigns::settingsPath)
      .Field("teaserPos", &SponsoredCampaigns::teaserPos)
      .Field("hintIcon", &SponsoredCampaigns::hintIcon)
      .Field("skipIcon", &SponsoredCampaigns::skipIcon)
      .Field("handIcon", &SponsoredCampaigns::handIcon)
      .Method("Init", &SponsoredCampaigns::Init)
      .Method("AddHint", &SponsoredCampaigns::AddHint)
      .Method("AddSkip", &SponsoredCampaigns::AddSkip)
      .Method("AddSkin", &SponsoredCampaigns::AddSkin)
      .Method("OnRequestComplete", &SponsoredCampaigns::OnRequestComplete)
      .Method("OnSoundSwitch", &SponsoredCampaigns::OnSoundSwitch)
      .Method("OnUIVisible", &SponsoredCampaigns::OnUIVisible);
}

// Hooks the handlers here and not in Init, so that they are in place however early the
// configuration is ready.
void SponsoredCampaigns::Awake() {
  _onRequestComplete += Callback<>::Member(this, &SponsoredCampaigns::OnRequestComplete);
  _soundSwitch += Callback<bool>::Member(this, &SponsoredCampaigns::OnSoundSwitch);
  _onUIVisible += Callback<bool>::Member(this, &SponsoredCampaigns::OnUIVisible);
}

// Without a configuration object nothing is hooked and Init is not tried again from here; a
// configuration that is already ready would not be worth waiting for, so Init runs directly.
void SponsoredCampaigns::Start() {
  GameConfig* config = GameConfig::inst;
  if (!config) {
    GetEngine().GetLog().Warning("[MONETIZR] no GameConfig in the scene; sponsored campaigns stay off");
    return;
  }
  if (config->isInitialized) {
    Init();
    return;
  }
  // The handler is kept in a member because OnDestroy needs the same value to take it off the
  // event again.
  initHandler_ = Callback<>::Member(this, &SponsoredCampaigns::Init);
  config->onInitialized += initHandler_;
  waitingForConfig_ = true;
}

void SponsoredCampaigns::OnDestroy() {
  // Takes the handler off only if it is still hooked and the configuration still exists; otherwise
  // the event would keep a handler bound to a destroyed component.
  if (waitingForConfig_ && GameConfig::inst) GameConfig::inst->onInitialized -= initHandler_;
  waitingForConfig_ = false;
}

// Each problem is logged and leaves the member at its default. Init goes on even with an empty
// key, and the result of Initialize decides what happens next.
void SponsoredCampaigns::LoadSettings() {
  if (settingsLoaded_) return;
  // Set before the read, so a file that fails to load is not read again or reported twice.
  settingsLoaded_ = true;
  Resources& res = GetEngine().GetResources();
  Log& log = GetEngine().GetLog();
  const std::string file = settingsPath + ".json";
  nlohmann::json doc;
  try {
    doc = Resources::ParseJson(res.ReadText(settingsPath, ".json"), file);
  } catch (const LoadError& e) {
    log.Error("[MONETIZR] settings: {}", e.what());
    return;
  }
  if (!doc.is_object()) {
    log.Error("[MONETIZR] settings: {}: expected an object", file);
    return;
  }
  // Values of these keys are secrets or device ids: messages name the key, never the value.
  if (auto it = doc.find("apiKey"); it != doc.end()) {
    if (it->is_string() && SponsoredCampaignSdk::IsValidApiKey(it->get<std::string>())) apiKey_ = it->get<std::string>();
    else log.Error("[MONETIZR] settings: {}: apiKey: expected 43 URL-safe base-64 characters (value not shown)", file);
  } else {
    log.Error("[MONETIZR] settings: {}: apiKey: missing", file);
  }
  // Unlike apiKey, this key is optional: leaving it out logs nothing and keeps the id empty.
  if (auto it = doc.find("advertisingId"); it != doc.end()) {
    if (it->is_string()) advertisingId_ = it->get<std::string>();
    else log.Error("[MONETIZR] settings: {}: advertisingId: expected a string (value not shown)", file);
  }
  if (auto it = doc.find("limitAdTracking"); it != doc.end()) {
    // A missing or wrongly typed value keeps the default, true, so ad tracking stays limited
    // unless the file says false.
    if (it->is_boolean()) limitAdTracking_ = it->get<bool>();
    else log.Error("[MONETIZR] settings: {}: limitAdTracking: expected true or false, found {}", file, it->dump());
  }
}

void SponsoredCampaigns::GetAdvertisingId(std::string& advertisingID, bool& limitAdvertising) const {
  // The desktop has no advertising-id service: the settings stand in for it.
  advertisingID = advertisingId_;
  // An empty id forces the limit: with no id and limitAdTracking false in the file, the caller
  // still gets true.
  limitAdvertising = advertisingId_.empty() ? true : limitAdTracking_;
}

void SponsoredCampaigns::Init() {
  waitingForConfig_ = false;
  // Tested before initDone_ is set, so a call made while the switch is off does not use up the
  // single run.
  if (!GameConfig::inst || !GameConfig::inst->useMonetizr) return;
  if (initDone_) return;
  // Set before the service starts, so a failed Initialize is not repeated by a later call.
  initDone_ = true;
  LoadSettings();

  SponsoredCampaignSdk* sdk = Object().GetComponent<SponsoredCampaignSdk>();
  if (!sdk) sdk = Object().AddComponent<SponsoredCampaignSdk>();
  // Stored before Initialize, so Sdk() gives the component even when starting it fails.
  sdk_ = sdk;

  std::string id;
  bool limited = true;
  GetAdvertisingId(id, limited);
  sdk->SetAdvertisingIds(id, limited);
  sdk->SetVerboseLogging(true);
  // On failure no reward is registered, and the hand skin and its icon stay as they were.
  if (!sdk->Initialize(apiKey_, false, _onRequestComplete, _soundSwitch, _onUIVisible, userEvent)) return;

  randomHandSkin.reset();
  if (ShopWithTheme* shop = ShopWithTheme::Find())
    if (const HandItem* hand = shop->PickRandomHand()) {
      // The hand is copied, so AddSkin later pays the very skin that was offered without asking
      // the shop again.
      randomHandSkin = *hand;
      handIcon = hand->openedHandSprite;
    }

  // The service may hold these actions longer than this component lives, so they capture a Ref and
  // test it before the call.
  Ref<SponsoredCampaigns> self(this);
  auto action = [self](void (SponsoredCampaigns::*add)()) {
    // The number passed in is ignored: one call runs the Add method once, whatever the amount.
    return [self, add](int) {
      if (self) (self.Get()->*add)();
    };
  };
  sdk->RegisterGameReward({1, hintIcon, "Hint", [] { return 0; }, action(&SponsoredCampaigns::AddHint), 1});
  sdk->RegisterGameReward({2, skipIcon, "Skip", [] { return 0; }, action(&SponsoredCampaigns::AddSkip), 1});
  // With no shop, or no hand to draw, reward 3 is left out and only the hint and the skip are
  // offered.
  if (randomHandSkin)
    sdk->RegisterGameReward({3, handIcon, "Hand Skin", [] { return 0; }, action(&SponsoredCampaigns::AddSkin), 1});
  sdk->SetTeaserPosition(teaserPos);
}

// The bonus is set to 1, not added to: two hints collected in a row leave it at 1, while the saved
// counter rises by 2.
void SponsoredCampaigns::AddHint() {
  GetEngine().GetLog().Info("[MONETIZR] Hint collected");
  SectionSettings::SetRemainingHintBonus(1);
  CountReward("Monetizr_HintCollected", &SectionSettings::MonetizrHintCollected, &SectionSettings::SetMonetizrHintCollected);
}

void SponsoredCampaigns::AddSkip() {
  GetEngine().GetLog().Info("[MONETIZR] Skip collected");
  SectionSettings::SetRemainingSkipBonus(1);
  CountReward("Monetizr_SkipCollected", &SectionSettings::MonetizrSkipCollected, &SectionSettings::SetMonetizrSkipCollected);
}

// Pays the hand drawn in Init. The event carries the skin's ID, not a count as the hint and skip
// events do.
void SponsoredCampaigns::AddSkin() {
  if (!randomHandSkin) return;
  const int32_t id = randomHandSkin->ID;
  GetEngine().GetLog().Info("[MONETIZR] Hand skin collected: {}", id);
  SectionSettings::SetHandSkinAcquired(id, true);
  OrvelAnalytics::NewDesignEvent("Monetizr_HandSkinCollected", id);
}

void SponsoredCampaigns::OnRequestComplete() { GetEngine().GetLog().Info("[MONETIZR] Initialization complete"); }

void SponsoredCampaigns::OnSoundSwitch(bool isOn) { GetEngine().GetLog().Info("[MONETIZR] Sound switch: {}", TrueFalse(isOn)); }

// Cross promotion belongs to the home screen here: it closes while the service's interface shows
// and plays again afterwards. With home missing or inactive the call does nothing, not even log.
void SponsoredCampaigns::OnUIVisible(bool isOn) {
  UIController* ui = UIController::instance;
  if (!ui || !ui->home || !ui->home->Object().ActiveInHierarchy()) return;
  if (isOn) OrvelCrosspromo::Close();
  else OrvelCrosspromo::Play();
  GetEngine().GetLog().Info("[MONETIZR] UI visible: {}", TrueFalse(isOn));
}

}  // namespace yoink
