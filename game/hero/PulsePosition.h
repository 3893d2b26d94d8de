#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Ragdoll;
}  // namespace engine

// Keeps a particle effect on the hand. Once the body the hand belongs to has fallen as a ragdoll (the
// hero is dead), the hand node no longer follows the arm: the effect stops emitting where it is and
// its last particles run out.
class PulsePosition : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::GameObject> _particlesTransform;
  engine::Ref<engine::GameObject> _handTransform;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "PulsePosition"; }

 private:
  void StopParticles();

  engine::Ref<engine::Ragdoll> _ragdoll;
  bool _stopped = false;
};
