#pragma once
// Game time, advanced by the frame driver. Scaled time follows `timeScale`
// (0 pauses gameplay); unscaled time always runs. During fixed steps `deltaTime`
// reads the fixed delta, as physics-step code expects.

#include <cstdint>

namespace yoink {

// Frame deltas are floats summed into double clocks; waits compare with this slack
// so that three frames of 0.1 s end a 0.3 s wait, as a designer would expect.
inline constexpr double kTimeEpsilon = 1e-6;

struct Time {
  double time = 0;            // scaled seconds since start
  double unscaledTime = 0;    // real seconds since start (frame-stepped headless)
  double fixedTime = 0;       // scaled time of the last fixed step
  float deltaTime = 0;        // scaled delta of this frame (fixed delta inside fixed steps)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall never advances the game more than this
  int targetFrameRate = 60;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace yoink
