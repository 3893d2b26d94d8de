/*
 * Turns a node by the difference between the eased amount already applied and the new one.
 */
#include "engine/tween/RelativeRotationDriver.h"

#include "engine/core/Transform.h"

namespace engine {

void RelativeRotationDriver::Apply(float eased, float) {
  if (eased == applied_) return;
  const Quat step = glm::inverse(EulerToQuat(by_ * applied_)) * EulerToQuat(by_ * eased);
  // Normalizing keeps rounding errors from building up over many small steps.
  node_->LocalRotation(glm::normalize(node_->LocalRotation() * step));
  applied_ = eased;
}

}  // namespace engine
