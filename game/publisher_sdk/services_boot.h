#pragma once
// What every boot of the game hands the publisher services: the profile folder,
// the remote configuration file and values (a script's `remote` lines), the ads
// mode (a script's `ads` line) and when the launch began. Front ends call
// InstallPublisherServices from the game's setup hook, before the first scene loads.

#include "game/publisher_sdk/publisher_services.h"

#include <chrono>

namespace yoink {

struct BootSettings;

// The services' boot from the engine's boot settings. An ads mode that is not one
// of "load", "ready", "never", "fail" is an error naming it; the settings' mode is kept.
PublisherBoot PublisherBootFor(const BootSettings& boot, Log& log);

// Installs the services on `engine` for this boot (see PublisherServices::Install).
PublisherServices& InstallPublisherServices(Engine& engine, const BootSettings& boot,
                                            std::chrono::steady_clock::time_point launch);

}  // namespace yoink
