#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"

// Turns its object by `_rotateValue` (Euler degrees, taken literally) over `_rotateSpeed` seconds from
// its creation on, once or, with `_isLoop`, endlessly.
class ObjectRotateControl : public engine::Component {
 public:
  // Content.
  bool _isLoop = false;
  engine::Ease _rotateEaseType = engine::Ease::Linear;
  engine::Vec3 _rotateValue{0.0f};
  float _rotateSpeed = 0.0f;

  const engine::SequenceHandle& RotateSequence() const { return _rotateSequence; }

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "ObjectRotateControl"; }

 private:
  engine::SequenceHandle _rotateSequence;
};
