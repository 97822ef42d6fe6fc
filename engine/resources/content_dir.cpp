#include "engine/resources/content_dir.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef YOINK_DATA_FROM_PROGRAM
#define YOINK_DATA_FROM_PROGRAM "../share/yoink"
#endif

namespace yoink {

namespace fs = std::filesystem;

namespace {

std::mutex gDefaultMutex;
std::string gDefault;  // empty: the source tree's

// The folder as it will be shown and used: absolute and without "..", so the
// log and messages name a real place and later changes of directory do not matter.
std::string Clean(const fs::path& dir) {
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (ec) abs = dir;
  return abs.lexically_normal().string();
}

}  // namespace

bool IsContentDir(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(fs::path(dir) / "Scenes" / "Main.json", ec);
}

ContentSearch FindContentDir(const std::string& given, const std::string& programDir) {
  return FindContentDir(given, programDir, YOINK_CONTENT_DIR);
}

ContentSearch FindContentDir(const std::string& given, const std::string& programDir, const std::string& sourceTree) {
  ContentSearch s;
  std::vector<std::string> candidates;
  if (!given.empty()) {
    candidates.push_back(Clean(given));
  } else {
    if (!programDir.empty()) {
      candidates.push_back(Clean(fs::path(programDir) / "content"));
      candidates.push_back(Clean(fs::path(programDir) / YOINK_DATA_FROM_PROGRAM));
      // The conventional place too, should the install put the data elsewhere.
      candidates.push_back(Clean(fs::path(programDir) / ".." / "share" / "yoink"));
    }
    if (!sourceTree.empty()) candidates.push_back(Clean(sourceTree));
  }
  for (const std::string& c : candidates) {
    if (std::find(s.tried.begin(), s.tried.end(), c) != s.tried.end()) continue;
    s.tried.push_back(c);
    if (IsContentDir(c)) {
      s.dir = c;
      return s;
    }
  }
  s.error = given.empty() ? "no game content found; looked in:" : "no game content in the folder given:";
  for (const std::string& t : s.tried) s.error += "\n  " + t + " (no Scenes/Main.json)";
  if (given.empty()) s.error += "\nName the folder with --content DIR or the YOINK_CONTENT variable.";
  return s;
}

std::string DefaultContentDir() {
  std::lock_guard lock(gDefaultMutex);
  return gDefault.empty() ? std::string(YOINK_CONTENT_DIR) : gDefault;
}

void SetDefaultContentDir(std::string dir) {
  std::lock_guard lock(gDefaultMutex);
  gDefault = std::move(dir);
}

}  // namespace yoink
