#pragma once
// Resource paths as the game asks for them ("Level/lv12", "BonusLevels/Maze/lv2").
// A path is one or more segments of letters, digits, '_' and '-', joined by '/':
// nothing else, so no path can climb out of the content folder or name a file
// outside it, whatever a remote value or a level field holds.

#include <optional>
#include <string>
#include <string_view>

namespace yoink {

bool IsValidResourcePath(std::string_view path);
// "<contentDir>/<path><extension>", or nothing when the path is not valid.
std::optional<std::string> ResourceFile(const std::string& contentDir, std::string_view path,
                                        std::string_view extension = ".json");

}  // namespace yoink
