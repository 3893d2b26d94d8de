#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

namespace physics_detail {
struct JointState;
}

class Rigidbody;

// Holds the body on this object at a point of a connected body (or of the world when there is none)
// and lets it turn there within limits, the way a shoulder or a hip does: relative to how the two
// stood when the joint took hold, it may twist about its axis by up to `TwistLimit` degrees either
// way, and swing the axis by up to `SwingLimit1` degrees either way about its second axis and
// `SwingLimit2` about its third. The limbs of a ragdoll hang on these.
class SwingTwistJoint : public Component {
 public:
  SwingTwistJoint();
  ~SwingTwistJoint() override;

  Rigidbody* ConnectedBody() const { return connected_.Get(); }
  void ConnectedBody(Rigidbody* body);

  // Where the joint sits, in this object's own space.
  const Vec3& Anchor() const { return anchor_; }
  void Anchor(const Vec3& anchor);
  // The twist axis, in this object's own axes; a zero or non-finite axis is refused.
  const Vec3& Axis() const { return axis_; }
  void Axis(const Vec3& axis);

  // Degrees: the swings within [0, 85], the twist within [0, 180]; other values are refused with a
  // warning.
  float SwingLimit1() const { return swing1_; }
  float SwingLimit2() const { return swing2_; }
  float TwistLimit() const { return twist_; }
  void Limits(float swing1, float swing2, float twist);

  // Whether the joint currently holds its bodies together.
  bool IsActive() const;

  const char* TypeName() const override { return "SwingTwistJoint"; }

  void OnEnable() override;
  void OnDisable() override;

  physics_detail::JointState& State() const { return *state_; }

 private:
  void Rebuild();

  std::unique_ptr<physics_detail::JointState> state_;
  Ref<Rigidbody> connected_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{0.0f, 1.0f, 0.0f};
  float swing1_ = 45.0f;
  float swing2_ = 45.0f;
  float twist_ = 20.0f;
};

}  // namespace engine
