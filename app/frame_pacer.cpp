#include "app/frame_pacer.h"

#include <SDL.h>

#include <algorithm>

namespace yoink {

FramePacer::FramePacer() : ticksPerSecond_(SDL_GetPerformanceFrequency()) {}

void FramePacer::Wait(int rate) {
  if (displayRate_ > 0) rate = std::min(rate, displayRate_);
  const uint64_t period = ticksPerSecond_ / static_cast<uint64_t>(std::max(1, rate));
  uint64_t now = SDL_GetPerformanceCounter();
  if (next_ == 0 || now > next_ + period) next_ = now;  // the first frame, or a frame behind: start again
  next_ += period;
  // SDL_Delay sleeps whole milliseconds and may oversleep a little: sleep to
  // within a millisecond of the deadline, then yield until it.
  while ((now = SDL_GetPerformanceCounter()) < next_) {
    const uint64_t left = next_ - now;
    const uint64_t ms = left * 1000 / ticksPerSecond_;
    SDL_Delay(ms > 1 ? static_cast<uint32_t>(ms - 1) : 0);
  }
}

}  // namespace yoink
