#pragma once
// Reading the content folder, for the level tools' commands.

#include <string>

namespace yoink::levelgen {

// `dir`, or the build's content folder when it is empty.
std::string ContentDirOr(const std::string& dir);

// The whole of `file` into `out`; false when it cannot be read.
bool ReadWholeFile(const std::string& file, std::string& out);

}  // namespace yoink::levelgen
