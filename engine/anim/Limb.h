#pragma once

#include <array>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ComponentRegistry;

// One limb of a character's skeleton (see Skeleton): its object's own rotation in each pose of the
// character's animation controller, as clips of keys. A key is (time in seconds, Euler angles x, y, z
// in degrees) of the object's rotation relative to its parent; between keys the rotation is blended.
// The idle, run and dance clips repeat over their last key's time; the punch and play clips hold their
// last key. A pose without keys leaves the limb at the rotation it woke with.
//
// A limb turns about its pivot, a point in its own space (where its joint sits: a shoulder for an
// upper arm), so that its object may stand at the limb's middle, where its body's mass is.
class Limb : public Component {
 public:
  static constexpr int kPoses = 5;  // one clip per AnimatorState

  // Keys of the clip shown in `state`, in time order (content sorts nothing: keys out of order are
  // refused with a warning when the limb wakes).
  void Clip(AnimatorState state, std::vector<Vec4> keys);

  // The limb's rotation relative to its parent `seconds` into the clip of `state`.
  Quat Sample(AnimatorState state, float seconds) const;
  // Whether the clip of `state` changes the rotation over time (has two keys or more).
  bool Moves(AnimatorState state) const;
  // Where the limb's object stands in its parent when turned by `rotation` about its pivot.
  Vec3 PositionFor(const Quat& rotation) const { return hinge_ - rotation * pivot_; }

  const Vec3& Pivot() const { return pivot_; }
  void Pivot(const Vec3& pivot) { pivot_ = pivot; }

  // Content: "Idle", "Run", "Punch", "Dance", "Play": lists of [time, x, y, z]; "Pivot".
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  const char* TypeName() const override { return "Limb"; }

 private:
  struct Key {
    float time = 0.0f;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  void Build(int pose);
  std::vector<Vec4>& Keys(int pose);

  std::vector<Vec4> idle_, run_, punch_, dance_, play_;
  std::array<std::vector<Key>, kPoses> clips_;
  Quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 pivot_{0.0f};
  Vec3 hinge_{0.0f};  // the pivot in the parent's space, where the limb stood when it woke
};

}  // namespace engine
