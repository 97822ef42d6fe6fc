#pragma once
// Paces the window's frames: one frame each 1/rate seconds, the rate being the
// game's target frame rate or the display's refresh rate, whichever is lower.
// It keeps a schedule instead of sleeping a fixed time after each frame, so the
// rate holds whatever a frame cost (up to a frame behind, after which it starts
// the schedule again rather than rushing frames to catch up).

#include <cstdint>

namespace yoink {

class FramePacer {
 public:
  FramePacer();
  // Sleeps until the next frame is due. `rate`: frames a second (at least 1).
  void Wait(int rate);
  // The display's refresh rate (0: unknown); lowers the rate Wait keeps.
  void SetDisplayRate(int hz) { displayRate_ = hz; }

 private:
  uint64_t ticksPerSecond_;
  uint64_t next_ = 0;
  int displayRate_ = 0;
};

}  // namespace yoink
