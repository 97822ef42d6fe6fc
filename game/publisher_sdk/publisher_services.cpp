/*
 * Owns the publisher services as one engine system and drives them once per frame. The constructor
 * applies the boot overrides, restores the saved consent answer and queues the first ready
 * notices; BeginFrame then ticks the ads, runs the queued tasks and brings the screens in line
 * with the state. Calls such as AnswerConsent or PlayCrossPromo only change state or post a
 * notice, and the next BeginFrame makes the result visible.
 */
#include "game/publisher_sdk/publisher_services.h"

#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_system.h"
#include "game/publisher_sdk/consent_dialog.h"
#include "game/publisher_sdk/cross_promo_banner.h"
#include "game/publisher_sdk/house_ad_overlay.h"

#include <filesystem>
#include <memory>

namespace yoink {

namespace {
PublisherServices* gCurrent = nullptr;
}  // namespace

PublisherServices& PublisherServices::Install(Engine& engine, const PublisherBoot& boot) {
  return Install(engine, boot, PublisherSettings::Load(engine.GetResources(), engine.GetLog()));
}

PublisherServices& PublisherServices::Install(Engine& engine, const PublisherBoot& boot, PublisherSettings settings) {
  if (engine.GetSystem<PublisherServices>())
    engine.GetLog().Error("Publisher services installed twice on one engine; the newer ones take over");
  // The services' screens, by name for scripts (`expect value HouseAdOverlay.countdown ...`).
  engine.Components().Register<ConsentDialog>();
  engine.Components().Register<HouseAdOverlay>();
  engine.Components().Register<CrossPromoBanner>();
  return engine.AddSystem(std::make_unique<PublisherServices>(engine, boot, std::move(settings)));
}

PublisherServices* PublisherServices::Current() { return gCurrent; }

// Members are built in the order the header declares them, so settings_ and tasks_ exist before
// they are handed on. mediation_ gets the member settings_, since the parameter has been moved
// from by then.
PublisherServices::PublisherServices(Engine& engine, const PublisherBoot& boot, PublisherSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      tasks_(engine.GetTime(), engine.GetLog()),
      remote_(tasks_, engine.GetLog(), engine.GetClock(), engine.GetTime(), boot.profileDir),
      analytics_(engine.GetLog(), engine.GetClock(), boot.profileDir),
      mediation_(tasks_, engine.GetLog(), settings_),
      launch_(boot.launch.value_or(std::chrono::steady_clock::now())) {
  gCurrent = this;

  // Remote values: the app's file wins over the settings' source (a file in Config).
  if (!boot.remoteConfigFile.empty()) {
    remote_.SetFetchSource(boot.remoteConfigFile);
  } else if (!settings_.remoteConfigSource.empty()) {
    remote_.SetFetchSource((std::filesystem::path(engine.GetResources().ContentDir()) / "Config" / settings_.remoteConfigSource).string());
  }
  if (!boot.remoteConfigValues.empty()) remote_.SetFetchValues(boot.remoteConfigValues);
  if (boot.adsMode) mediation_.SetMode(*boot.adsMode);

  // A consent answer from an earlier launch ends the consent step at start-up.
  if (PreferenceStore* prefs = engine.Preferences()) {
    // The stored kind is checked first, so text under the key is reported instead of read as a
    // number. A stored 2 leaves consent_ empty, which keeps ConsentPending() true.
    if (prefs->KindOf(kConsentKey) == PrefKind::Int) {
      const int32_t v = prefs->GetInt(kConsentKey, -1);
      if (v == 0 || v == 1) consent_ = v == 1;
      else GetLog().Warning("Publisher services: {} holds {}, not 0 or 1; consent will be asked again", kConsentKey, v);
    } else if (prefs->HasKey(kConsentKey)) {
      GetLog().Warning("Publisher services: {} is not a whole number; consent will be asked again", kConsentKey);
    }
  } else {
    GetLog().Warning("Publisher services: no preference store; the consent answer will not be kept");
  }
  analytics_.SetConsent(consent_);
  // The flag means the step is over, not that the player agreed: a stored 0 fires true as well.
  // With no stored answer, AnswerConsent posts this notice later.
  if (consent_) Post(0, [this] { consentModule_.OnInitialized.Fire(true); });

  // Posted, not fired here, because nobody can have subscribed to a module of an object still
  // under construction.
  Post(0, [this] { analyticsModule_.OnInitialized.Fire(true); });
  StartPerformance();
  StartRemoteModule();
  mediation_.Start();
}

PublisherServices::~PublisherServices() {
  // After a second install gCurrent points at the newer instance, and destroying the older one
  // must not clear it.
  if (gCurrent == this) gCurrent = nullptr;
}

void PublisherServices::BeginFrame() {
  // Ticking the ads and running the tasks can change what should be on show, so syncing comes last
  // and the same frame picks it up. Unscaled time ignores the game's time scale.
  mediation_.Tick(engine_.GetTime().unscaledDeltaTime);
  tasks_.RunDue();
  SyncScreens();
}

void PublisherServices::SyncScreens() {
  if (!engine_.GetSystem<UiSystem>()) return;
  Scene& scene = engine_.GetScene();
  // Compares what is wanted with what exists and changes nothing once they agree. A Ref whose
  // screen went with its scene tests as empty, so the screen is created again in the current
  // scene.
  auto sync = [&](auto& screen, bool wanted, auto create) {
    if (wanted && !screen) screen = create(scene);
    else if (!wanted && screen) {
      scene.Destroy(&screen->Object());
      screen = nullptr;
    }
  };
  sync(consentScreen_, ConsentPending(), &ConsentDialog::Create);
  sync(houseAdScreen_, mediation_.State().active, &HouseAdOverlay::Create);
  sync(crossPromoScreen_, crossPromoVisible_, &CrossPromoBanner::Create);
}

ConsentDialog* PublisherServices::ConsentScreen() const { return consentScreen_.Get(); }
HouseAdOverlay* PublisherServices::HouseAdScreen() const { return houseAdScreen_.Get(); }
CrossPromoBanner* PublisherServices::CrossPromoScreen() const { return crossPromoScreen_.Get(); }

void PublisherServices::StartRemoteModule() {
  // The SDK's own remote configuration: its defaults, one fresh fetch, activation,
  // then the module is ready. A failed fetch still ends with the module ready (the
  // defaults are read), its flag false.
  remoteDefaults_ = RemoteConfigService::LoadDefaults(engine_.GetResources(), GetLog());
  // Each step starts in the callback of the one before, so activation never runs ahead of the
  // fetch. remoteDefaults_ is passed as a copy, which keeps RemoteDefaultValues() filled, and a
  // cache lifetime of 0 forces a real read.
  remote_.SetDefaults(remoteDefaults_, [this](const RemoteTask&) {
    remote_.Fetch(0, [this](const RemoteTask& fetched) {
      if (fetched.isFaulted) {
        remoteModule_.OnInitialized.Fire(false);
        return;
      }
      remote_.Activate([this](const RemoteTask&) { remoteModule_.OnInitialized.Fire(true); });
    });
  });
}

// The dialog itself calls this, so it is not destroyed here; filling consent_ ends
// ConsentPending() and the next SyncScreens removes it. Without a preference store the answer
// lasts for this run only.
void PublisherServices::AnswerConsent(bool accepted) {
  consent_ = accepted;
  if (PreferenceStore* prefs = engine_.Preferences()) prefs->SetInt(kConsentKey, accepted ? 1 : 0);
  analytics_.SetConsent(consent_);
  GetLog().Info("Publisher services: consent {}", accepted ? "accepted" : "declined");
  Post(0, [this] { consentModule_.OnInitialized.Fire(true); });
}

void PublisherServices::InitializeNotifications() {
  if (notificationsAsked_) return;
  notificationsAsked_ = true;
  Post(0, [this] { notificationsModule_.OnInitialized.Fire(true); });
}

void PublisherServices::PlayCrossPromo() { crossPromoVisible_ = true; }
void PublisherServices::CloseCrossPromo() { crossPromoVisible_ = false; }

void PublisherServices::StartPerformance() { performanceStarted_ = true; }

void PublisherServices::MarkStartupEnd() {
  if (startupSeconds_) return;
  startupSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - launch_).count();
  GetLog().Info("App performance: started in {:.1f} ms", *startupSeconds_ * 1000.0);
}

bool PublisherServices::OpenUrl(const std::string& url) {
  // The https test is repeated here because settings handed straight to Install need not have been
  // through FromJson's checks.
  if (!IsHttpsUrl(url) || !settings_.IsSettingsUrl(url)) {
    GetLog().Warning("Refused to open \"{}\": only the https pages of the publisher settings are opened", url);
    return false;
  }
  if (!urlOpener_) {
    GetLog().Warning("No way to open \"{}\" on this front end", url);
    return false;
  }
  if (!urlOpener_(url)) {
    GetLog().Warning("Could not open \"{}\"", url);
    return false;
  }
  return true;
}

}  // namespace yoink
