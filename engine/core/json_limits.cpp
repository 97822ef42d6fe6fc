#include "engine/core/json_limits.h"

#include <utility>
#include <vector>

namespace yoink {

std::optional<size_t> JsonTextTooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > limit) return i;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return std::nullopt;
}

bool JsonNestsDeeperThan(const nlohmann::json& value, int limit) {
  // Depth-first with an explicit stack of (value, its depth).
  std::vector<std::pair<const nlohmann::json*, int>> stack{{&value, value.is_structured() ? 1 : 0}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    if (depth > limit) return true;
    if (!v->is_structured()) continue;
    for (const auto& child : *v)
      if (child.is_structured()) stack.emplace_back(&child, depth + 1);
  }
  return false;
}

std::string ShownJson(const nlohmann::json& value, size_t maxChars) {
  // Only the picture is wanted; a deep value is described, not walked by dump().
  constexpr int kShownDepth = 32;
  if (JsonNestsDeeperThan(value, kShownDepth))
    return value.is_array() ? "[[[... (nested deeper than 32)" : "{... (nested deeper than 32)";
  std::string s = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() > maxChars && maxChars > 3) s = s.substr(0, maxChars - 3) + "...";
  return s;
}

}  // namespace yoink
