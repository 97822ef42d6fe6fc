#pragma once
// The two ways yoink runs: in a window for a player, or headless for tests,
// bots and measurements. Both return the process exit code.

#include "app/command_line.h"

#include <chrono>

namespace yoink {

class Engine;

// What every launch of the game sets up on a new engine: the game's components,
// and the start-up report.
void SetUpGame(Engine& engine, std::chrono::steady_clock::time_point launch);

int RunWindow(const AppOptions& options, std::chrono::steady_clock::time_point launch);
int RunHeadless(const AppOptions& options, std::chrono::steady_clock::time_point launch);

}  // namespace yoink
