#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds the body on this object at a point of a connected body (or of the world when there is none)
// and lets it turn there within limits, the way a shoulder or a hip does: relative to how the two
// stood when the joint took hold, it may twist about its axis by up to `TwistLimit` degrees either
// way, and swing the axis by up to `SwingLimit1` degrees either way about its second axis and
// `SwingLimit2` about its third. The limbs of a ragdoll hang on these.
// The axis (see Joint) is the twist axis.
class SwingTwistJoint : public Joint {
 public:
  SwingTwistJoint();

  // Degrees: the swings within [0, 85], the twist within [0, 180]; other values are refused with a
  // warning.
  float SwingLimit1() const { return swing1_; }
  float SwingLimit2() const { return swing2_; }
  float TwistLimit() const { return twist_; }
  void Limits(float swing1, float swing2, float twist);

  const char* TypeName() const override { return "SwingTwistJoint"; }

 private:
  float swing1_ = 45.0f;
  float swing2_ = 45.0f;
  float twist_ = 20.0f;
};

}  // namespace engine
