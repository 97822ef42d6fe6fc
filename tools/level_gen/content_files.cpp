#include "tools/level_gen/content_files.h"

#include <fstream>
#include <sstream>

namespace yoink::levelgen {

std::string ContentDirOr(const std::string& dir) { return dir.empty() ? std::string(YOINK_CONTENT_DIR) : dir; }

bool ReadWholeFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace yoink::levelgen
