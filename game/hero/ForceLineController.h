#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

// A two-point line from the hand to a target, redrawn every frame once activated.
class ForceLineController : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::LineRenderer> _lineRenderer;
  engine::Ref<engine::GameObject> _handTransfrom;

  void ActivateLine(engine::Transform* target);

  void Update() override;
  const char* TypeName() const override { return "ForceLineController"; }

 private:
  engine::Ref<engine::GameObject> _target;
  bool _isDrawingAvialable = false;
};
