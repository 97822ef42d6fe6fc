#pragma once
// Resource loading by the paths the game asks for ("Level/lv12"), mapped to
// files under the content folder.

#include <string>

namespace yoink {

class Engine;

class Resources {
 public:
  Resources(Engine& engine, std::string contentDir) : engine_(engine), contentDir_(std::move(contentDir)) {}
  const std::string& ContentDir() const { return contentDir_; }

 private:
  [[maybe_unused]] Engine& engine_;
  std::string contentDir_;
};

}  // namespace yoink
