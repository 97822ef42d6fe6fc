// Headless: no window, no sound device, fixed frame steps as fast as the machine
// goes. Plays a scenario script, or runs frames (until the game quits, a signal
// comes, or --frames ran out) and can save the last one as a PNG.

#include "app/front_ends.h"
#include "app/startup_timer.h"
#include "app/url_opener.h"

#include "engine/core/engine.h"
#include "engine/resources/resources.h"
#include "engine/scenario/game_host.h"
#include "engine/scenario/scenario_commands.h"
#include "engine/scenario/scenario_run.h"
#include "game/ads/ads_components.h"
#include "game/bot/bot.h"
#include "game/flow/section_settings.h"
#include "game/game_components.h"
#include "game/publisher_sdk/services_boot.h"
#include "game/scenario/game_scenario_commands.h"

#include <csignal>
#include <iostream>

namespace yoink {

namespace {

volatile std::sig_atomic_t gStopRequested = 0;
void OnStopSignal(int) { gStopRequested = 1; }

constexpr float kFrameDelta = 1.0f / 60.0f;

}  // namespace

void SetUpGame(Engine& engine, const BootSettings& boot, std::chrono::steady_clock::time_point launch) {
  RegisterGameComponents(engine.Components());
  RegisterServicesComponents(engine.Components());
  // The game's saved settings read and write this launch's preference store.
  SectionSettings::Bind(engine.Preferences());
  engine.OnShutdown() += Callback<>([] { SectionSettings::Bind(nullptr); });
  InstallPublisherServices(engine, boot, launch).SetUrlOpener(MakeUrlOpener(engine.GetLog(), boot.headless));
  engine.AddSystem(std::make_unique<StartupTimer>(engine, launch));
  engine.GetLog().Info("content folder: {}", engine.GetResources().ContentDir());
}

void AddAllCommands(ScenarioCommands& commands) {
  AddStandardCommands(commands);
  AddGameCommands(commands);
}

int RunHeadless(const AppOptions& o, std::chrono::steady_clock::time_point launch) {
  if (!o.bot.empty()) {
    BotOptions b;
    b.levels = o.botLevels;
    b.all = o.botAll;
    return RunBot(b, std::cout);
  }

  // The first boot counts from the launch; a scripted relaunch from its own boot.
  bool firstBoot = true;
  SceneHost host([&](Engine& e, const BootSettings& boot) {
    SetUpGame(e, boot, firstBoot ? launch : std::chrono::steady_clock::now());
    firstBoot = false;
  });

  if (!o.script.empty()) {
    ScenarioCommands commands;
    AddAllCommands(commands);
    ScenarioOptions so;
    so.profileDir = o.profileDir;
    so.url = o.url;
    so.scene = kMainScene;
    so.remoteConfig = o.remoteConfig;
    so.remoteConfigFile = o.remoteConfigFile;
    ScenarioRun run(host, commands, so);
    return run.RunFile(o.script);
  }

  BootSettings s;
  s.profileDir = o.profileDir.empty() ? DefaultProfileDir() : o.profileDir;
  s.headless = true;
  s.url = o.url;
  s.scene = kMainScene;
  s.remoteConfig = o.remoteConfig;
  s.remoteConfigFile = o.remoteConfigFile;
  try {
    host.Boot(s);
  } catch (const std::exception& e) {
    std::cerr << "yoink: the game did not start: " << e.what() << "\n";
    return 1;
  }
  Engine& engine = *host.GetEngine();
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  const long long frames = o.frames.value_or(-1);  // none given: until the game or a signal stops it
  for (long long i = 0; (frames < 0 || i < frames) && !gStopRequested && !engine.QuitRequested(); ++i)
    engine.Step(kFrameDelta);

  int exitCode = 0;
  if (!o.screenshot.empty()) {
    std::string error = host.Screenshot(o.screenshot);
    if (!error.empty()) {
      std::cerr << "yoink: --screenshot " << o.screenshot << ": " << error << "\n";
      exitCode = 1;
    }
  }
  host.Quit();
  return exitCode;
}

}  // namespace yoink
