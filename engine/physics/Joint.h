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

// What every joint has: the body on its own object is held to a connected body (or to the world
// when there is none) at an anchor, about an axis. A joint whose connected body is destroyed lets go.
class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* ConnectedBody() const { return connected_.Get(); }
  void ConnectedBody(Rigidbody* body);

  // Where the joint sits, in this object's own space.
  const Vec3& Anchor() const { return anchor_; }
  void Anchor(const Vec3& anchor);
  // The joint's axis, in this object's own axes; a zero or non-finite axis is refused.
  const Vec3& Axis() const { return axis_; }
  void Axis(const Vec3& axis);

  // Whether the joint currently holds its bodies together.
  bool IsActive() const;

  void OnEnable() override;
  void OnDisable() override;

  physics_detail::JointState& State() const { return *state_; }

 protected:
  explicit Joint(const Vec3& axis);
  // Built anew at the next step: the current placements give its zero.
  void Rebuild();
  void SettingsChanged();

  std::unique_ptr<physics_detail::JointState> state_;

 private:
  Ref<Rigidbody> connected_;
  Vec3 anchor_{0.0f};
  Vec3 axis_;
};

}  // namespace engine
