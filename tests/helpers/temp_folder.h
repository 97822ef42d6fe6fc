#pragma once
// Temporary folders for tests. ctest runs tests in parallel processes (and a
// release and a sanitizer build may run at once), so a folder name carries the
// process id and a counter: no two tests ever share one.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace yoink::test {

// <temp>/<prefix>-<pid>-<n>, not yet created; `n` counts up within the process.
inline std::filesystem::path UniqueTempPath(const std::string& prefix) {
  static std::atomic<int> n{0};
  return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
}

// A fresh, empty folder of that kind, removed with everything in it when it goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) : path_(UniqueTempPath(prefix)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace yoink::test
