#pragma once
// PublisherServices: the desktop stand-in for the publisher's services, one engine
// system that owns them all: remote configuration, analytics and attribution,
// consent, house-ad rewarded videos, local notifications, cross-promotion, the
// start-up performance marks and the opening of store and legal pages.
//
// The app installs it at boot, before the first scene loads:
//
//   PublisherServices::Install(engine, boot);
//
// The static facades the game calls (orvel_sdk.h) reach it through Current(), the
// one explicit singleton of this layer: set by Install, cleared when it is destroyed
// with its engine. Every callback of the services is delivered on the main thread
// through Post, at the start of a later frame (BeginFrame), on unscaled time.
//
// On an engine with the UI, the services also put their own screens up, each a
// root canvas above the game's (sorting orders from 31000): the consent dialog
// while the consent question is unanswered, the house ad while one plays, the
// cross-promotion banner while it is visible. They are built at the start of the
// frame that needs them and removed at the start of the frame after, and they come
// back if a scene change took them away. Without the UI (tests of the services
// alone) nothing is drawn and the calls below drive everything.

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "game/publisher_sdk/analytics_service.h"
#include "game/publisher_sdk/deferred_tasks.h"
#include "game/publisher_sdk/house_ad_mediation.h"
#include "game/publisher_sdk/module_callbacks.h"
#include "game/publisher_sdk/publisher_settings.h"
#include "game/publisher_sdk/remote_config_service.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace yoink {

class ConsentDialog;
class CrossPromoBanner;
class HouseAdOverlay;

// Opens an address in the system's browser or store; returns whether it did. The
// app installs one backed by the platform; game code never opens addresses itself.
using UrlOpener = std::function<bool(const std::string&)>;

// What the app knows at boot.
struct PublisherBoot {
  std::string profileDir;        // analytics, attribution and the installation token; empty: nothing written
  std::string remoteConfigFile;  // --remote-config FILE: fetched values (wins over the settings' source)
  nlohmann::json remoteConfigValues = nlohmann::json::object();  // scripted values, laid over the file's
  std::optional<AdsMode> adsMode;  // a script's "ads ready|never|fail" (wins over the settings)
  std::optional<std::chrono::steady_clock::time_point> launch;  // when the launch began; unset: at install
};

class PublisherServices : public EngineSystem {
 public:
  // The preference key of the consent answer: 1 accepted, 0 declined, missing: not asked yet.
  static constexpr std::string_view kConsentKey = "ConsentAnswer";

  // Adds the services to `engine` (which owns them) and makes them Current().
  // Reads the settings and the remote defaults from the engine's content folder.
  static PublisherServices& Install(Engine& engine, const PublisherBoot& boot);
  static PublisherServices& Install(Engine& engine, const PublisherBoot& boot, PublisherSettings settings);
  // The installed services, or null (before boot, after the engine went).
  static PublisherServices* Current();

  PublisherServices(Engine& engine, const PublisherBoot& boot, PublisherSettings settings);
  ~PublisherServices() override;

  // ---- main-thread delivery
  void Post(float delaySeconds, std::function<void()> fn) { tasks_.Post(delaySeconds, std::move(fn)); }
  void BeginFrame() override;

  Engine& GetEngine() const { return engine_; }
  Log& GetLog() const { return engine_.GetLog(); }
  const PublisherSettings& Settings() const { return settings_; }
  RemoteConfigService& RemoteConfig() { return remote_; }
  AnalyticsService& Analytics() { return analytics_; }
  HouseAdMediation& Mediation() { return mediation_; }
  // The SDK's default-value dictionary, read at install.
  const RemoteDefaults& RemoteDefaultValues() const { return remoteDefaults_; }

  // ---- module ready notices
  OrvelModuleCallbacks& RemoteConfigModule() { return remoteModule_; }  // defaults, fetch, activate done
  OrvelModuleCallbacks& AnalyticsModule() { return analyticsModule_; }  // the analytics back-end is up
  OrvelGdprCallbacks& ConsentModule() { return consentModule_; }        // the consent step is over
  OrvelModuleCallbacks& NotificationsModule() { return notificationsModule_; }

  // ---- consent (first launch). The dialog the screens draw calls AnswerConsent.
  // True while the player has not answered on this or an earlier launch.
  bool ConsentPending() const { return !consent_.has_value(); }
  std::optional<bool> ConsentAnswer() const { return consent_; }
  // Saves the answer; the first answer ends the consent step (a frame later).
  void AnswerConsent(bool accepted);

  // ---- local notifications
  void InitializeNotifications();

  // ---- cross-promotion: a banner the screens show while it is visible
  void PlayCrossPromo();
  void CloseCrossPromo();
  bool CrossPromoVisible() const { return crossPromoVisible_; }

  // ---- start-up performance marks. The monitor runs from the launch (the boot's
  // `launch`, else the install); the first end mark logs how long start-up took,
  // in real time, and later marks change nothing.
  void StartPerformance();
  void MarkStartupEnd();
  std::optional<double> StartupSeconds() const { return startupSeconds_; }

  // ---- the screens on show (null when not shown, or with no UI)
  ConsentDialog* ConsentScreen() const;
  HouseAdOverlay* HouseAdScreen() const;
  CrossPromoBanner* CrossPromoScreen() const;

  // ---- addresses. Only an https address that is one of the settings' pages is
  // opened, through the app's opener; anything else is refused and logged.
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  bool OpenUrl(const std::string& url);

 private:
  void StartRemoteModule();
  void SyncScreens();

  Engine& engine_;
  PublisherSettings settings_;
  DeferredTasks tasks_;
  RemoteConfigService remote_;
  AnalyticsService analytics_;
  HouseAdMediation mediation_;
  OrvelModuleCallbacks remoteModule_;
  OrvelModuleCallbacks analyticsModule_;
  OrvelGdprCallbacks consentModule_;
  OrvelModuleCallbacks notificationsModule_;
  std::optional<bool> consent_;
  bool notificationsAsked_ = false;
  bool crossPromoVisible_ = false;
  std::chrono::steady_clock::time_point launch_;
  bool performanceStarted_ = false;
  std::optional<double> startupSeconds_;
  Ref<ConsentDialog> consentScreen_;
  Ref<HouseAdOverlay> houseAdScreen_;
  Ref<CrossPromoBanner> crossPromoScreen_;
  UrlOpener urlOpener_;
  RemoteDefaults remoteDefaults_;
};

}  // namespace yoink
