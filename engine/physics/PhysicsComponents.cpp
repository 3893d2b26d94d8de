/*
 * Describes the physics components to the content system as named fields, each a getter and a
 * setter lambda over the component's public methods. Since content values pass through the same
 * setters as game code, the checks in those setters apply to them as well. Settings that belong
 * together are packed into one Vec2 or Vec3, and the order of the parts must be the same in getter
 * and setter.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/content/ComponentType.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SwingTwistJoint.h"

namespace engine {

namespace {

// Turns freeze flags into the vector form that content uses, 1 for a frozen axis and 0 for a free
// one. The setters test for non-zero, so (0.5, 0, -2) freezes x and z and reads back as (1, 0, 1).
Vec3 FromBools(const glm::bvec3& b) { return {b.x ? 1.0f : 0.0f, b.y ? 1.0f : 0.0f, b.z ? 1.0f : 0.0f}; }

// Trigger flag and centre, shared by every collider.
template <class C>
ComponentType<C>& ColliderFields(ComponentType<C>& type) {
  // Adds the fields to the caller's own type object and hands it back, so that each collider can
  // chain its own fields after the shared ones. C is still open here, hence the template keyword
  // before Property.
  return type
      .template Property<bool>(
          "isTrigger", [](const C& c) { return c.IsTrigger(); }, [](C& c, const bool& on) { c.IsTrigger(on); })
      .template Property<Vec3>(
          "center", [](const C& c) { return c.Center(); }, [](C& c, const Vec3& v) { c.Center(v); });
}

}  // namespace

// The strings are the names content refers to, so renaming one breaks content that uses it, even
// where the C++ method is called something else.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  // The fields drag and angularDrag set the damping, which Rigidbody clamps to 0..1: a drag of 3
  // reads back as 1. A mass or inertia scale of 0 or less is refused and leaves the body's earlier
  // value.
  registry.Add(
      ComponentType<Rigidbody>("Rigidbody")
          .Property<float>(
              "mass", [](const Rigidbody& b) { return b.Mass(); }, [](Rigidbody& b, const float& m) { b.Mass(m); })
          .Property<bool>(
              "isKinematic", [](const Rigidbody& b) { return b.IsKinematic(); },
              [](Rigidbody& b, const bool& on) { b.IsKinematic(on); })
          .Property<bool>(
              "useGravity", [](const Rigidbody& b) { return b.UseGravity(); },
              [](Rigidbody& b, const bool& on) { b.UseGravity(on); })
          .Property<float>(
              "drag", [](const Rigidbody& b) { return b.LinearDamping(); },
              [](Rigidbody& b, const float& d) { b.LinearDamping(d); })
          .Property<float>(
              "angularDrag", [](const Rigidbody& b) { return b.AngularDamping(); },
              [](Rigidbody& b, const float& d) { b.AngularDamping(d); })
          .Property<float>(
              "inertiaScale", [](const Rigidbody& b) { return b.InertiaScale(); },
              [](Rigidbody& b, const float& s) { b.InertiaScale(s); })
          // (metres per second, degrees per second).
          .Property<Vec2>(
              "sleepThreshold", [](const Rigidbody& b) { return b.SleepThreshold(); },
              [](Rigidbody& b, const Vec2& v) { b.SleepThreshold(v); })
          // Per axis: a non-zero component freezes that axis.
          .Property<Vec3>(
              "freezeRotation", [](const Rigidbody& b) { return FromBools(b.FrozenRotation()); },
              [](Rigidbody& b, const Vec3& v) { b.FreezeRotation(v.x != 0.0f, v.y != 0.0f, v.z != 0.0f); })
          .Property<Vec3>(
              "freezePosition", [](const Rigidbody& b) { return FromBools(b.FrozenPosition()); },
              [](Rigidbody& b, const Vec3& v) { b.FreezePosition(v.x != 0.0f, v.y != 0.0f, v.z != 0.0f); }));

  // The colliders need a named variable, because ColliderFields takes a non-const reference and a
  // temporary cannot bind to it.
  ComponentType<BoxCollider> box("BoxCollider");
  // The result of the chain is dropped: Property fills box in place, and box itself is registered
  // afterwards. Adding it to the registry before this point would leave out fields.
  ColliderFields(box).Property<Vec3>(
      "size", [](const BoxCollider& c) { return c.Size(); }, [](BoxCollider& c, const Vec3& v) { c.Size(v); });
  registry.Add(box);

  ComponentType<SphereCollider> sphere("SphereCollider");
  ColliderFields(sphere).Property<float>(
      "radius", [](const SphereCollider& c) { return c.Radius(); },
      [](SphereCollider& c, const float& r) { c.Radius(r); });
  registry.Add(sphere);

  ComponentType<CapsuleCollider> capsule("CapsuleCollider");
  ColliderFields(capsule)
      .Property<float>(
          "radius", [](const CapsuleCollider& c) { return c.Radius(); },
          [](CapsuleCollider& c, const float& r) { c.Radius(r); })
      .Property<float>(
          "height", [](const CapsuleCollider& c) { return c.Height(); },
          [](CapsuleCollider& c, const float& h) { c.Height(h); })
      .Property<int>(
          "direction", [](const CapsuleCollider& c) { return c.Direction(); },
          [](CapsuleCollider& c, const int& d) { c.Direction(d); });
  registry.Add(capsule);

  ComponentType<ConvexHullCollider> hull("ConvexHullCollider");
  // The getter's return type is deduced as a plain vector, so reading the field copies the points.
  // The setter copies too, as Points takes its argument by value; a set with a point that is not
  // finite keeps the old points.
  ColliderFields(hull).Property<std::vector<Vec3>>(
      "points", [](const ConvexHullCollider& c) { return c.Points(); },
      [](ConvexHullCollider& c, const std::vector<Vec3>& p) { c.Points(p); });
  registry.Add(hull);

  // An empty connectedBody reaches the joint as null, which ties the hinge to the world. Body,
  // anchor and axis each ask for a rebuild, but that only sets flags, so setting all three before
  // a step does not build three constraints. Limits, motor and spring each have a separate switch,
  // so their values are kept while they are off.
  registry.Add(
      ComponentType<HingeJoint>("HingeJoint")
          .Property<Ref<Rigidbody>>(
              "connectedBody", [](const HingeJoint& j) { return Ref<Rigidbody>(j.ConnectedBody()); },
              [](HingeJoint& j, const Ref<Rigidbody>& b) { j.ConnectedBody(b.Get()); })
          .Property<Vec3>(
              "anchor", [](const HingeJoint& j) { return j.Anchor(); },
              [](HingeJoint& j, const Vec3& a) { j.Anchor(a); })
          .Property<Vec3>(
              "axis", [](const HingeJoint& j) { return j.Axis(); }, [](HingeJoint& j, const Vec3& a) { j.Axis(a); })
          .Property<bool>(
              "useLimits", [](const HingeJoint& j) { return j.UseLimits(); },
              [](HingeJoint& j, const bool& on) { j.UseLimits(on); })
          // (min, max) in degrees.
          .Property<Vec2>(
              "limits", [](const HingeJoint& j) { return Vec2(j.Limits().min, j.Limits().max); },
              [](HingeJoint& j, const Vec2& v) {
                // Both ends go in with one call because min <= max is checked on the pair; set one
                // by one, a valid range could fail halfway. (-30, 60) is taken as it is, while
                // (60, -30) is refused and the old range stays.
                j.Limits(JointLimits{v.x, v.y});
              })
          .Property<bool>(
              "useMotor", [](const HingeJoint& j) { return j.UseMotor(); },
              [](HingeJoint& j, const bool& on) { j.UseMotor(on); })
          // (target velocity in degrees per second, force).
          .Property<Vec2>(
              "motor", [](const HingeJoint& j) { return Vec2(j.Motor().targetVelocity, j.Motor().force); },
              [](HingeJoint& j, const Vec2& v) {
                // (90, 5) asks for 90 degrees per second with a force of at most 5. The speed may
                // be negative to turn the other way, but a negative force has the whole pair
                // refused.
                j.Motor(JointMotor{v.x, v.y});
              })
          .Property<bool>(
              "useSpring", [](const HingeJoint& j) { return j.UseSpring(); },
              [](HingeJoint& j, const bool& on) { j.UseSpring(on); })
          // (spring, damper, target position in degrees).
          .Property<Vec3>(
              "spring",
              [](const HingeJoint& j) { return Vec3(j.Spring().spring, j.Spring().damper, j.Spring().targetPosition); },
              [](HingeJoint& j, const Vec3& v) {
                // (20, 2, 45) pulls toward 45 degrees with strength 20 and damper 2. The order
                // follows the fields of JointSpring, so reordering that struct would silently
                // change what content means.
                j.Spring(JointSpring{v.x, v.y, v.z});
              }));

  // The three angles travel in one call in the order the getter reads them: (30, 20, 10) gives
  // swing limits of 30 and 20 and a twist limit of 10.
  registry.Add(ComponentType<SwingTwistJoint>("SwingTwistJoint")
                   .Property<Ref<Rigidbody>>(
                       "connectedBody", [](const SwingTwistJoint& j) { return Ref<Rigidbody>(j.ConnectedBody()); },
                       [](SwingTwistJoint& j, const Ref<Rigidbody>& b) { j.ConnectedBody(b.Get()); })
                   .Property<Vec3>(
                       "anchor", [](const SwingTwistJoint& j) { return j.Anchor(); },
                       [](SwingTwistJoint& j, const Vec3& a) { j.Anchor(a); })
                   .Property<Vec3>(
                       "axis", [](const SwingTwistJoint& j) { return j.Axis(); },
                       [](SwingTwistJoint& j, const Vec3& a) { j.Axis(a); })
                   // (swing toward the second axis, swing toward the third, twist), in degrees.
                   .Property<Vec3>(
                       "limits",
                       [](const SwingTwistJoint& j) { return Vec3(j.SwingLimit1(), j.SwingLimit2(), j.TwistLimit()); },
                       [](SwingTwistJoint& j, const Vec3& v) { j.Limits(v.x, v.y, v.z); }));

  // The ragdoll describes its carrier field in its own class, so a new field for it belongs there.
  Ragdoll::RegisterType(registry);
}

}  // namespace engine
