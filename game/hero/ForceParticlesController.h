#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class ForceParticles;

// The hero's force streams: hands the weapon to each of them.
class ForceParticlesController : public engine::Component {
 public:
  // Content.
  std::vector<engine::Ref<ForceParticles>> _forceParticles;

  // Gives every stream the weapon as its target, in list order.
  void ActivateParticles(engine::Transform* target);

  const char* TypeName() const override { return "ForceParticlesController"; }
};
