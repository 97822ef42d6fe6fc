// yoink: the game's program. With no flags it opens a window; --headless runs
// without one (scripts, bots, measurements). See --help.

#include "app/command_line.h"
#include "app/front_ends.h"

#include "engine/resources/content_dir.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  const auto launch = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
  // Pictures drawn for the screen are large, short-lived buffers. By default
  // glibc raises its threshold for mapping such blocks on their own each time
  // one is freed, after which they come from the heap, which fragments and
  // keeps growing over a session. A fixed threshold hands them back when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
