#pragma once

#include <btBulletDynamicsCommon.h>

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine::physics_detail {

struct ColliderState;

// Reads the touching pairs after a step, tells new pairs from lasting ones, and hands the reports to
// the components. Pairs are ordered by the arrival of their colliders, so the order is the same in
// every run. Only pairs with a listening component on at least one side are read at all (a pair
// nobody hears is not tracked, so a listener that arrives during a touch hears it begin). Its
// buffers are reused from step to step.
class ContactTracker {
 public:
  void Gather(btCollisionDispatcher& dispatcher);
  void Dispatch();
  void Clear();

 private:
  struct Key {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    auto operator<=>(const Key&) const = default;
  };
  struct Raw {
    Key key;
    int manifold = 0;
    ColliderState* lo = nullptr;
    ColliderState* hi = nullptr;
    bool swapped = false;  // the manifold's first object is the `hi` side
  };
  struct Pair {
    Key key;
    bool trigger = false;
    Ref<Collider> lo, hi;
    Ref<Rigidbody> loBody, hiBody;
    Vec3 loVelocity{0.0f}, hiVelocity{0.0f};
    std::uint32_t first = 0, count = 0;
  };
  enum class Kind { TriggerEnter, CollisionEnter, CollisionStay };

  void Deliver(const Pair& pair, Kind kind);
  bool Listened(ColliderState& c) const;

  std::vector<Raw> raw_;
  std::vector<Pair> pairs_;
  std::vector<ContactPoint> loPoints_, hiPoints_;  // each pair's points seen from its lo and hi side
  std::vector<Key> previous_;
  std::vector<std::uint32_t> triggerEnters_, collisionEnters_, stays_;
  std::uint64_t gathers_ = 0;  // steps read so far
};

}  // namespace engine::physics_detail
