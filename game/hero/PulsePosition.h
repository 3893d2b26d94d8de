#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Keeps a particle effect on the hand.
class PulsePosition : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::GameObject> _particlesTransform;
  engine::Ref<engine::GameObject> _handTransform;

  void Update() override;
  const char* TypeName() const override { return "PulsePosition"; }
};
