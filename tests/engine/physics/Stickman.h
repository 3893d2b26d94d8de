#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SwingTwistJoint.h"

namespace physics_test {

struct StickmanLimb {
  engine::Rigidbody* body;
  engine::SwingTwistJoint* joint;  // null for the pelvis
  engine::Vec3 anchorOnParent;     // where it hangs, in its parent's own frame
};

// A stickman of seven capsules lying along x, its limbs set as the shipped enemy's are: a pelvis, a
// chest and a head beyond it, two arms from the chest and two legs from the pelvis, each hanging from
// its parent by a swing-and-twist joint. The limbs of one `group` never meet each other.
inline std::vector<StickmanLimb> Stickman(engine::Engine& e, const std::string& name, engine::Vec3 at,
                                          std::uint32_t group) {
  using engine::Vec3;
  std::vector<StickmanLimb> limbs;
  auto limb = [&](const char* part, Vec3 centre, float length, int parent, Vec3 anchor) {
    auto& go = e.CreateObject(name + part);
    go.transform().Position(at + centre);
    go.transform().EulerAngles(Vec3(0.0f, 0.0f, 90.0f));  // the capsule's length along x
    auto& capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule.Radius(0.08f);
    capsule.Height(length);
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.Mass(0.3f);
    body.AngularDamping(0.8f);
    body.SleepThreshold(engine::Vec2(0.5f, 115.0f));
    body.InertiaScale(6.0f);
    body.CollisionGroup(group);
    engine::SwingTwistJoint* joint = nullptr;
    Vec3 onParent(0.0f);
    if (parent >= 0) {
      engine::Rigidbody* up = limbs[static_cast<size_t>(parent)].body;
      onParent = up->gameObject()->transform().InverseTransformPoint(at + anchor);
      joint = &go.AddComponent<engine::SwingTwistJoint>();
      joint->ConnectedBody(up);
      // In the limb's own frame: its length runs along its y.
      joint->Anchor(go.transform().InverseTransformPoint(at + anchor));
      joint->Axis(Vec3(0.0f, 1.0f, 0.0f));
      joint->Limits(45.0f, 30.0f, 15.0f);
    }
    limbs.push_back({&body, joint, onParent});
  };
  limb("pelvis", Vec3(0.0f), 0.3f, -1, Vec3(0.0f));
  limb("chest", Vec3(0.35f, 0.0f, 0.0f), 0.4f, 0, Vec3(0.15f, 0.0f, 0.0f));
  limb("head", Vec3(0.7f, 0.0f, 0.0f), 0.25f, 1, Vec3(0.55f, 0.0f, 0.0f));
  limb("armL", Vec3(0.45f, 0.0f, 0.3f), 0.45f, 1, Vec3(0.3f, 0.0f, 0.1f));
  limb("armR", Vec3(0.45f, 0.0f, -0.3f), 0.45f, 1, Vec3(0.3f, 0.0f, -0.1f));
  limb("legL", Vec3(-0.4f, 0.0f, 0.12f), 0.55f, 0, Vec3(-0.15f, 0.0f, 0.1f));
  limb("legR", Vec3(-0.4f, 0.0f, -0.12f), 0.55f, 0, Vec3(-0.15f, 0.0f, -0.1f));
  return limbs;
}

// The widest gap between a limb's anchor and the point of its parent it hangs from.
inline float WidestJointGap(const std::vector<StickmanLimb>& limbs) {
  float widest = 0.0f;
  for (const StickmanLimb& l : limbs) {
    if (!l.joint) continue;
    const engine::Vec3 onOwn = l.body->gameObject()->transform().TransformPoint(l.joint->Anchor());
    const engine::Vec3 onParent = l.joint->ConnectedBody()->gameObject()->transform().TransformPoint(l.anchorOnParent);
    widest = std::max(widest, glm::length(onOwn - onParent));
  }
  return widest;
}

}  // namespace physics_test
