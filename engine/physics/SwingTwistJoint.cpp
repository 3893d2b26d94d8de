/*
 * Sets up a joint with the Y axis as its starting axis, enters it in the joint's state as the
 * swing kind, and changes its limits as a checked set.
 */
#include "engine/physics/SwingTwistJoint.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

SwingTwistJoint::SwingTwistJoint() : Joint(Vec3(0.0f, 1.0f, 0.0f)) { state_->swing = this; }

void SwingTwistJoint::Limits(float swing1, float swing2, float twist) {
  const auto ok = [](float v, float most) { return std::isfinite(v) && v >= 0.0f && v <= most; };
  // One bad value refuses all three: swings of 90 and 30 leave the twist unchanged too.
  if (!ok(swing1, 85.0f) || !ok(swing2, 85.0f) || !ok(twist, 180.0f)) {
    Log::Warning("SwingTwistJoint: limits need swings of 0 to 85 degrees and a twist of 0 to 180; they are unchanged",
                 this);
    return;
  }
  swing1_ = swing1;
  swing2_ = swing2;
  twist_ = twist;
  SettingsChanged();
}

}  // namespace engine
