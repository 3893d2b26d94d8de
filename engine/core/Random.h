#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's one seeded random source: the same seed gives the same run.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t GetSeed() const { return seed_; }

  // An int in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // A float in [min, max], both ends included.
  float Range(float min, float max);
  // A value in [0, 1], both ends included.
  float Value();
  std::uint32_t NextU32() { return static_cast<std::uint32_t>(gen_()); }

 private:
  std::uint64_t seed_ = 1;
  std::mt19937 gen_;
};

// The random source of the running engine (the newest one alive; a fixed-seed fallback before an engine
// exists): for free functions without an engine of their own. Code on a component or in a routine uses
// its own engine's source instead (`engine().GetRandom()`, `(co_await ThisEngine{}).GetRandom()`).
Random& Rand();

}  // namespace engine
