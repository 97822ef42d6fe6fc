// Writes preferences until it is killed, for the crash-safety test.
//
//   prefs_writer_child <dbpath>
//
// Carries on from the store's "count" key: for i = count, count+1, ... it sets
// "k<i>" = i, then "count" = i + 1, then prints "confirmed <i>" (flushed), so every
// line the parent reads names a write that had returned. Prints "open" once the store
// is open, and "failed <why>" (exit 1) if the store quarantined the file, fell back
// to memory, or logged an error.

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <dbpath>\n", argv[0]);
    return 2;
  }
  yoink::Log log(false);
  yoink::LogCapture capture(log);
  yoink::PreferenceStore store(argv[1], log);

  auto fail = [&](const std::string& why) {
    std::printf("failed %s\n", why.c_str());
    std::fflush(stdout);
    return 1;
  };
  if (!store.QuarantinedPath().empty()) return fail("quarantined to " + store.QuarantinedPath());
  if (!store.IsPersistent()) return fail("store is not persistent");
  std::printf("open\n");
  std::fflush(stdout);

  for (int32_t i = store.GetInt("count", 0); i < std::numeric_limits<int32_t>::max(); ++i) {
    store.SetInt(fmt::format("k{}", i), i);
    store.SetInt("count", i + 1);
    for (const yoink::LogLine& line : capture.Lines()) {
      if (line.level == yoink::LogLevel::Error) return fail(line.text);
    }
    std::printf("confirmed %d\n", static_cast<int>(i));
    std::fflush(stdout);
  }
  return 0;
}
