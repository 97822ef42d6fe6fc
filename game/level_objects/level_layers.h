#pragma once
// The physics layers level objects are put on. Walls and posts sit on the wall
// layer, which the arm winds around; traps sit on the trap layer, which the
// hand's return path is checked against. Everything else (targets, switches)
// stays on the default layer 0.

#include <cstdint>

namespace yoink {

inline constexpr int kWallLayer = 8;
inline constexpr int kTrapLayer = 9;
inline constexpr uint32_t kWallMask = 1u << kWallLayer;
inline constexpr uint32_t kTrapMask = 1u << kTrapLayer;

}  // namespace yoink
