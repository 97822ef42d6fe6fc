// yoink: the game's program. With no flags it opens a window; --headless runs
// without one (scripts, bots, measurements). See --help.

#include "app/command_line.h"
#include "app/front_ends.h"

#include "engine/resources/content_dir.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  const auto launch = std::chrono::steady_clock::now();
  yoink::AppOptions options;
  if (auto exitCode = yoink::ParseCommandLine(argc, argv, options)) return *exitCode;

  // The content folder: named on the command line or in the environment, else
  // beside the program (an install or an unpacked archive), else the source tree.
  std::string given = options.contentDir;
  if (given.empty())
    if (const char* env = std::getenv("YOINK_CONTENT")) given = env;
  std::string programDir;
  if (char* base = SDL_GetBasePath()) {
    programDir = base;
    SDL_free(base);
  }
  yoink::ContentSearch content = yoink::FindContentDir(given, programDir);
  if (content.dir.empty()) {
    std::cerr << "yoink: " << content.error << "\n";
    return given.empty() ? 1 : 2;
  }
  yoink::SetDefaultContentDir(content.dir);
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
