// yoink: the game's program. With no flags it opens a window; --headless runs
// without one (scripts, bots, measurements). See --help.

#include "app/command_line.h"
#include "app/front_ends.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  const auto launch = std::chrono::steady_clock::now();
  yoink::AppOptions options;
  if (auto exitCode = yoink::ParseCommandLine(argc, argv, options)) return *exitCode;
  try {
    if (options.headless) {
      // No window and no sound device, whatever the environment says.
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      return yoink::RunHeadless(options, launch);
    }
    return yoink::RunWindow(options, launch);
  } catch (const std::exception& e) {
    std::cerr << "yoink: " << e.what() << "\n";
    return 1;
  }
}
