#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Engine;

// FNV-1a over bytes, carried on from `hash`.
inline constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ull;
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t hash = kHashStart);
inline std::uint64_t HashText(std::string_view text, std::uint64_t hash = kHashStart) {
  return HashBytes(text.data(), text.size(), hash);
}

// Where every body is: each active rigid body's position and rotation, bit for bit, in the engine's
// object order, and how many there are. Two runs that played the same have the same hash.
std::uint64_t BodyPlacementHash(Engine& engine);

}  // namespace engine
