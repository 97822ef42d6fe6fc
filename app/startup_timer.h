#pragma once
// Marks the end of start-up once, when the first frame has been presented: the
// publisher services' performance monitor logs "started in X ms" counted from the
// moment the launch began (this logs it itself when the services are missing).

#include "engine/core/engine.h"

#include <chrono>

namespace yoink {

class StartupTimer : public EngineSystem {
 public:
  StartupTimer(Engine& engine, std::chrono::steady_clock::time_point launch) : engine_(engine), launch_(launch) {}
  void EndFrame() override;
  bool Reported() const { return reported_; }

 private:
  Engine& engine_;
  std::chrono::steady_clock::time_point launch_;
  bool reported_ = false;
};

}  // namespace yoink
