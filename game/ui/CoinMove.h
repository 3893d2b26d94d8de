#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

// A coin of the 3D world that drifts towards the spot where the HUD coin icon is seen, is drawn to an
// object of `_targetTag` within `_distance`, and goes when that object touches it.
class CoinMove : public engine::Component {
 public:
  // Content.
  float _distance = 5.0f;
  float _moveSpeed = 5.0f;
  std::string _targetTag;

  // Computes the world point seen at the HUD coin icon, 5 units in front of the main camera.
  void SetUICoordTo3D();

  const engine::Vec3& TargetPosition() const { return _targetPosition; }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  const char* TypeName() const override { return "CoinMove"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::GameObject> _targetTransform;
  engine::Ref<engine::GameObject> _coinUITransform;
  engine::Vec3 _coinPoint{0.0f};
  engine::Vec3 _targetPosition{0.0f};
};
