#pragma once

#include <memory>

#include "engine/physics/Joint.h"
#include "engine/physics/JointSettings.h"

namespace engine {

// Lets the body on this object turn about one axis relative to a connected body, or to the world
// when there is none. The hinge's angle is 0 where the bodies stood when the joint took hold.
// Limits, motor and spring can all be switched and changed at run time; a change acts from the
// next physics step. A joint whose connected body is destroyed lets go.
// The axis (see Joint) is the one it turns about.
class HingeJoint : public Joint {
 public:
  HingeJoint();

  bool UseLimits() const { return useLimits_; }
  void UseLimits(bool on);
  const JointLimits& Limits() const { return limits_; }
  void Limits(const JointLimits& limits);

  bool UseMotor() const { return useMotor_; }
  void UseMotor(bool on);
  const JointMotor& Motor() const { return motor_; }
  void Motor(const JointMotor& motor);

  bool UseSpring() const { return useSpring_; }
  void UseSpring(bool on);
  const JointSpring& Spring() const { return spring_; }
  void Spring(const JointSpring& spring);

  // The current angle in degrees (0 while the joint is not in the world).
  float Angle() const;
  const char* TypeName() const override { return "HingeJoint"; }

 private:
  bool useLimits_ = false;
  bool useMotor_ = false;
  bool useSpring_ = false;
  JointLimits limits_;
  JointMotor motor_;
  JointSpring spring_;
};

}  // namespace engine
