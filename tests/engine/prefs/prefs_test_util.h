#pragma once
// Small helpers shared by the preference store tests: a scratch folder that cleans
// up after itself, and whole-file reads and writes for damaging databases.

#include "tests/helpers/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace yoink::test {

class TempDir : public test::TempFolder {
 public:
  TempDir() : TempFolder("yoink-prefs") {}
  std::string File(const std::string& name) const { return (Path() / name).string(); }
};

// The whole file, or empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace yoink::test
