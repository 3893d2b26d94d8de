#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Spins a node about the world's up axis through its own position.
class StickRotating : public engine::Component {
 public:
  // Content: degrees per second, and the node to spin.
  float _rotatingSpeed = 0.0f;
  engine::Ref<engine::GameObject> _parent;

  void Update() override;
  const char* TypeName() const override { return "StickRotating"; }
};
