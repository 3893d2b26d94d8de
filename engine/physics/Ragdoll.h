#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;
class Rigidbody;

// A character that lives as one body and dies as a ragdoll. While it lives, `Carrier` (its one body:
// the body on this object or the nearest above it, unless content names another) moves it, and the
// limbs below this object (each a Rigidbody with its volumes and its joint, all disabled in content)
// are plain objects that an animation poses and that push nothing. TakeOver turns the limbs loose
// where they stand, each moving as the carrier moved at its place; from then on they are the
// character's body. A carrier left without volumes of its own leaves the simulation then; one that
// keeps some (the hero's) stays, and the limbs never touch it.
class Ragdoll : public Component {
 public:
  Rigidbody* Carrier() const { return carrier_.Get(); }
  void Carrier(Rigidbody* body);

  // The limb bodies, found when the component wakes, in the order of the object tree.
  const std::vector<Ref<Rigidbody>>& Limbs() const { return limbs_; }

  // Idempotent: the second call does nothing.
  void TakeOver();
  bool HasTakenOver() const { return takenOver_; }

  // Content: "carrier" (a Rigidbody).
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  const char* TypeName() const override { return "Ragdoll"; }

 private:
  Ref<Rigidbody> carrier_;
  std::vector<Ref<Rigidbody>> limbs_;
  bool takenOver_ = false;
};

}  // namespace engine
