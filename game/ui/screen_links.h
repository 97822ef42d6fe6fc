#pragma once
// How the screens reach each other, the controllers and the sound manager without
// each screen knowing every other screen's class: small helpers shared by the HUD,
// the home screen, the level grid and the popups.
//
// Screens switch inside the screen controller's fade; with no controller in the
// scene (a screen shown on its own) the switch runs at once, with a warning.

#include "engine/core/callback.h"
#include "engine/core/ref.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace yoink {

class Component;
class GameObject;
class Scene;
class SoundManager;
class RectTransform;

namespace screens {

// Activates or deactivates `obj` when it still exists.
void Show(GameObject* obj, bool on);

// Runs `work` at full cover of the screen fade (UIController::StartFadeScreen).
void Fade(Component& from, Callback<> work);

// Sets the screen state when a screen controller exists (Play: true).
void SetPlayState(bool play);
bool InPlayState();

// Starts one of the sound manager's playlists, e.g. &SoundManager::listMusicGamePlay.
void PlayMusic(std::vector<std::string> SoundManager::*list);

// Calls the reflected method `method` (with the text argument `arg`, for methods
// that take one) on the first component of `obj` that lists it. Returns false and
// logs an error naming the object and the method when none does; a missing object
// logs `what` instead. Lets a screen open a popup whose class lives elsewhere
// (the shop, the daily rewards, the gift box, the rate prompt).
bool CallOn(GameObject* obj, std::string_view method, std::string_view arg, std::string_view what, Component& from);

// Whether the remote configuration turns the daily reward calendar on.
bool UseDailyReward();

// The shop button of the home screen and the HUD: at full cover of the fade the
// level goes, the level-select music starts, `close` closes the screen the
// player left, and the shop opens. `fromMainMenu` tells the shop where its back
// button returns: the home screen (true) or the level (false).
void OpenShop(Component& from, Callback<> close, bool fromMainMenu);

// The daily reward button of the home screen and the HUD: with the calendar on,
// the level-select music starts and the calendar opens over the screen.
void OpenDailyReward(Component& from);

// The first active component in the scene whose type is named `typeName`.
Component* FindByTypeName(const Scene& scene, std::string_view typeName);

// The world point under a UI object's centre: UI world is view pixels, level
// objects live in the main camera's world units. Without a camera, the UI point.
glm::vec3 UiToWorld(const Scene& scene, const RectTransform& rect);

}  // namespace screens
}  // namespace yoink
