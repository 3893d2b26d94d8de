#pragma once

#include <cstdint>
#include <limits>

// Counters of the save document (coins, the level index) and the numbers made from them stop at the
// int limits instead of wrapping: a damaged or very old save must never turn into a negative balance
// or a negative number of enemies.
namespace saturating {

inline int Clamp(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

inline int Add(int a, int b) { return Clamp(static_cast<std::int64_t>(a) + b); }

// Exact for any two ints: their product fits in 64 bits.
inline int Mul(int a, int b) { return Clamp(static_cast<std::int64_t>(a) * b); }

}  // namespace saturating
