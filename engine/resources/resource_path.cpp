/*
 * Checks a resource path one character at a time and joins it to the content folder only when it
 * passes.
 */
#include "engine/resources/resource_path.h"

namespace yoink {

bool IsValidResourcePath(std::string_view path) {
  if (path.empty() || path.size() > 200) return false;
  // True while the current segment has no characters yet, which is how "/a", "a//b" and "a/" are
  // refused.
  bool segmentStart = true;
  for (char c : path) {
    if (c == '/') {
      if (segmentStart) return false;  // empty segment, leading or double slash
      segmentStart = true;
      continue;
    }
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
    segmentStart = false;
  }
  return !segmentStart;
}

std::optional<std::string> ResourceFile(const std::string& contentDir, std::string_view path, std::string_view extension) {
  if (!IsValidResourcePath(path)) return std::nullopt;
  std::string out;
  out.reserve(contentDir.size() + 1 + path.size() + extension.size());
  out += contentDir;
  // An empty folder gets no slash, so the result stays relative instead of starting at the root.
  if (!out.empty() && out.back() != '/') out += '/';
  out += path;
  out += extension;
  return out;
}

}  // namespace yoink
