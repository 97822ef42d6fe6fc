/*
 * Builds a scene host that knows the game's and the hand's components and gives its scene a tagged
 * main camera, ready for a level.
 */
#include "game/bot/lone_level_host.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/game_components.h"
#include "game/hand/hand_components.h"

namespace yoink {

std::unique_ptr<SceneHost> BootLoneLevelHost(BootSettings settings) {
  auto host = std::make_unique<SceneHost>([](Engine& e) {
    RegisterGameComponents(e.Components());
    RegisterHandComponents(e.Components());
  });
  // Set before Boot reads them; settings is a by-value copy, so the caller's struct stays
  // unchanged.
  settings.logToStderr = false;
  settings.withAudio = false;
  host->Boot(settings);
  GameObject* cam = host->GetEngine()->GetScene().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  return host;
}

}  // namespace yoink
