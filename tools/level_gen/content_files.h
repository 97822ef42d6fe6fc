#pragma once
// Reading the content folder, for the level tools' commands.

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace yoink::levelgen {

// `dir`, or the build's content folder when it is empty.
std::string ContentDirOr(const std::string& dir);

// The whole of `file` into `out`; false when it cannot be read.
bool ReadWholeFile(const std::string& file, std::string& out);

// The prefab at resource `path` under `dir`, read once into `cache`. A missing
// prefab is reported against `file`, the level that names it; a prefab that is
// not JSON, against its own file.
const nlohmann::json& CachedPrefab(std::map<std::string, nlohmann::json>& cache, const std::string& dir,
                                   const std::string& path, const std::string& file);

}  // namespace yoink::levelgen
