/*
 * Finds and reads content files for the level tools, keeping parsed prefabs in a map the caller
 * owns.
 */
#include "tools/level_gen/content_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace yoink::levelgen {

std::string ContentDirOr(const std::string& dir) { return dir.empty() ? std::string(YOINK_CONTENT_DIR) : dir; }

bool ReadWholeFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  // Only a failed open returns false; an empty file succeeds with empty text.
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

const nlohmann::json& CachedPrefab(std::map<std::string, nlohmann::json>& cache, const std::string& dir,
                                   const std::string& path, const std::string& file) {
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  std::string full = dir + "/" + path + ".json";
  std::string text;
  if (!ReadWholeFile(full, text)) throw std::runtime_error(file + ": prefab: no prefab \"" + path + "\" (" + full + ")");
  try {
    // The parse runs before the map entry is created, so a bad file leaves no null entry for a
    // later call to return as found.
    return cache[path] = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(full + ": " + e.what());
  }
}

}  // namespace yoink::levelgen
