#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/JointSettings.h"

namespace engine {

namespace physics_detail {
struct JointState;
}

class Rigidbody;

// Lets the body on this object turn about one axis relative to a connected body, or to the world
// when there is none. The hinge's angle is 0 where the bodies stood when the joint took hold.
// Limits, motor and spring can all be switched and changed at run time; a change acts from the
// next physics step. A joint whose connected body is destroyed lets go.
class HingeJoint : public Component {
 public:
  HingeJoint();
  ~HingeJoint() override;

  Rigidbody* ConnectedBody() const { return connected_.Get(); }
  void ConnectedBody(Rigidbody* body);

  // Where the hinge sits, in this object's own space.
  const Vec3& Anchor() const { return anchor_; }
  void Anchor(const Vec3& anchor);
  // The axis it turns about, in this object's own axes; a zero or non-finite axis is refused.
  const Vec3& Axis() const { return axis_; }
  void Axis(const Vec3& axis);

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
  // Whether the joint currently holds its bodies together.
  bool IsActive() const;

  const char* TypeName() const override { return "HingeJoint"; }

  void OnEnable() override;
  void OnDisable() override;

  physics_detail::JointState& State() const { return *state_; }

 private:
  void Rebuild();
  void SettingsChanged();

  std::unique_ptr<physics_detail::JointState> state_;
  Ref<Rigidbody> connected_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  bool useLimits_ = false;
  bool useMotor_ = false;
  bool useSpring_ = false;
  JointLimits limits_;
  JointMotor motor_;
  JointSpring spring_;
};

}  // namespace engine
