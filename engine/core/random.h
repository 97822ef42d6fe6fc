#pragma once
// The engine's seeded random numbers, so headless runs repeat exactly.

#include <cstdint>
#include <random>

namespace yoink {

class Random {
 public:
  explicit Random(uint64_t seed = 12345) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // A float in [min, max].
  float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(gen_); }
  // An int in [min, max): the upper bound is excluded, as level code expects.
  int Range(int min, int max) { return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(gen_); }
  float Value() { return Range(0.0f, 1.0f); }
  std::mt19937_64& Generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace yoink
