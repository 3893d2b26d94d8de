#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenDriver.h"

namespace engine {

class Transform;

// Turns a node by Euler degrees relative to wherever it is, about its own axes. Each step applies
// only the change since the previous step (local rotation = local rotation * E(prev)^-1 * E(now)), so
// the angles are taken literally (720 degrees of yaw is two whole turns, passing through every angle on
// the way), and several relative rotations on one node add up instead of fighting. Alone on a node it
// ends at start * EulerToQuat(by). Each restart loop adds another turn.
class RelativeRotationDriver final : public TweenDriver {
 public:
  RelativeRotationDriver(Transform& node, const Vec3& byDegrees) : node_(&node), by_(byDegrees) {}

  void Begin() override { applied_ = 0.0f; }
  void Apply(float eased, float progress) override;
  void Rebase(float eased) override { applied_ = eased; }

 private:
  Transform* node_;  // the tween stops before its object (and so this node) is gone
  Vec3 by_;
  float applied_ = 0.0f;
};

}  // namespace engine
