#pragma once
// The two ways yoink runs: in a window for a player, or headless for tests,
// bots and measurements. Both return the process exit code.

#include "app/command_line.h"

#include <chrono>

namespace yoink {

class Engine;
struct BootSettings;

// The scene every launch of the game opens: the long-lived managers and screens.
inline constexpr const char* kMainScene = "Scenes/Main";
// The bare stage a level is opened on for hint authoring (a camera and nothing else).
inline constexpr const char* kAuthoringScene = "Scenes/AuthoringStage";

// What every boot of the game sets up on a new engine, before the first scene
// loads: the game's components, the publisher services for this boot (with the
// app's way of opening pages), and the start-up report.
void SetUpGame(Engine& engine, const BootSettings& boot, std::chrono::steady_clock::time_point launch);

// The scenario commands of the game: the engine's and the game's own.
class ScenarioCommands;
void AddAllCommands(ScenarioCommands& commands);

int RunWindow(const AppOptions& options, std::chrono::steady_clock::time_point launch);
int RunHeadless(const AppOptions& options, std::chrono::steady_clock::time_point launch);

}  // namespace yoink
