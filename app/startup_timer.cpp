#include "app/startup_timer.h"

namespace yoink {

void StartupTimer::EndFrame() {
  if (reported_) return;
  reported_ = true;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch_).count();
  engine_.GetLog().Info("started in {:.1f} ms", ms);
}

}  // namespace yoink
