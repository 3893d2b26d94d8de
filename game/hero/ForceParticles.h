#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

// A particle stream from the hero's hand towards the weapon. Each frame, once it has a target, it
// faces the weapon, sits on the hand, and lets its particles live longer the farther the weapon is:
// start lifetime random in [0.1, clamp(d^2 / 90, 0.1, 5)^0.65] seconds, d the hand-to-weapon distance.
class ForceParticles : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::GameObject> _handTransform;

  void SetTarget(engine::Transform* target);
  // The upper bound of the start lifetime computed in the last frame.
  float ScaleLifetameValue() const { return _scaleLifetameValue; }

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "ForceParticles"; }

 private:
  engine::Ref<engine::ParticleSystem> _lights;
  engine::Ref<engine::GameObject> _target;
  bool _isDrawingAvialable = false;
  float _scaleLifetameValue = 0.0f;
};
