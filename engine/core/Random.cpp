#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  gen_.seed(seq);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection sampling keeps every value equally likely and the sequence the same on every platform.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps gives exactly 0 and exactly 1 as possible results.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Rand() {
  if (Engine* e = Engine::Current()) return e->GetRandom();
  static Random fallback(1);
  return fallback;
}

}  // namespace engine
