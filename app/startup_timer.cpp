#include "app/startup_timer.h"

#include "game/publisher_sdk/publisher_services.h"

namespace yoink {

void StartupTimer::EndFrame() {
  if (reported_) return;
  reported_ = true;
  // With the publisher services the first presented frame is the end of start-up
  // for their performance monitor, which logs the time (unless the game marked it already).
  if (PublisherServices* services = engine_.GetSystem<PublisherServices>()) {
    services->MarkStartupEnd();
    return;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch_).count();
  engine_.GetLog().Info("started in {:.1f} ms", ms);
}

}  // namespace yoink
