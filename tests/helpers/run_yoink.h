#pragma once
// Runs the built yoink program (YOINK_BINARY) with arguments, as a player's shell
// would, and keeps what it printed and its exit code.

#ifdef YOINK_BINARY

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace yoink {

struct ProgramRun {
  int exitCode = -1;   // -1 when it could not be started or did not exit normally
  std::string output;  // stdout and stderr
};

inline ProgramRun RunYoink(const std::string& args) {
  ProgramRun run;
  const std::string cmd = std::string(YOINK_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) run.output.append(buf, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace yoink

#endif  // YOINK_BINARY
