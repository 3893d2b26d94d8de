/*
 * Folds bytes into a running 64-bit hash, and uses it to reduce all found bodies' placements to
 * one number that depends on their order.
 */
#include "engine/record/StateHash.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t hash) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::uint64_t BodyPlacementHash(Engine& engine) {
  std::uint64_t hash = kHashStart;
  std::uint64_t count = 0;
  for (const Rigidbody* body : engine.FindObjectsOfType<Rigidbody>()) {
    const Vec3 p = body->Position();
    const Quat q = body->Rotation();
    // Raw float bits are hashed, so even 0.0 and -0.0 give different results.
    const float values[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    hash = HashBytes(values, sizeof values, hash);
    ++count;
  }
  return HashBytes(&count, sizeof count, hash);
}

}  // namespace engine
