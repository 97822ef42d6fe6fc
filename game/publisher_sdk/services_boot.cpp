/*
 * Turns the engine's boot settings into the publisher services' own boot record and installs the
 * services with it. The conversion leaves the launch time unset, so InstallPublisherServices fills
 * it in between converting and installing.
 */
#include "game/publisher_sdk/services_boot.h"

#include "engine/core/log.h"
#include "engine/scenario/game_host.h"

namespace yoink {

PublisherBoot PublisherBootFor(const BootSettings& boot, Log& log) {
  PublisherBoot out;
  out.profileDir = boot.profileDir;
  out.remoteConfigFile = boot.remoteConfigFile;
  if (boot.remoteConfig.is_object()) out.remoteConfigValues = boot.remoteConfig;
  else log.Error("Publisher services: the boot's remote values are {}, not an object of key: value; ignored",
                 boot.remoteConfig.type_name());
  // An empty mode means none was asked for, so it passes without an error and out.adsMode stays as
  // it was.
  if (!boot.adsMode.empty()) {
    out.adsMode = ParseAdsMode(boot.adsMode);
    if (!out.adsMode)
      log.Error("Publisher services: ads mode \"{}\" is not one of load, ready, never, fail; the settings' mode is kept",
                boot.adsMode);
  }
  return out;
}

PublisherServices& InstallPublisherServices(Engine& engine, const BootSettings& boot,
                                            std::chrono::steady_clock::time_point launch) {
  PublisherBoot b = PublisherBootFor(boot, engine.GetLog());
  b.launch = launch;
  return PublisherServices::Install(engine, b);
}

}  // namespace yoink
