#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/LimbClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;
class Skeleton;

// One limb of a character's skeleton (see Skeleton): its object's own rotation in each pose of the
// character's animation controller, as clips of keys. A key is (time in seconds, Euler angles x, y, z
// in degrees) of the object's rotation relative to its parent; between keys the rotation is blended.
// The idle, run and dance clips repeat over their last key's time; the punch and play clips hold their
// last key. A pose without keys leaves the limb at the rotation it woke with.
//
// A limb turns about its pivot, a point in its own space (where its joint sits: a shoulder for an
// upper arm), so that its object may stand at the limb's middle, where its body's mass is.
//
// Limbs with the same keys share their clips (LimbClips). The skeleton that poses a limb hears when
// its clips, pivot or rest change and when it goes.
class Limb : public Component {
 public:
  static constexpr int kPoses = 5;  // one clip per AnimatorState

  ~Limb() override;

  // Keys of the clip shown in `state`, in time order (content sorts nothing: keys out of order are
  // refused with a warning when the limb wakes).
  void Clip(AnimatorState state, std::vector<Vec4> keys);
  const std::vector<Vec4>& Keys(AnimatorState state) const;

  // The limb's rotation relative to its parent `seconds` into the clip of `state`.
  Quat Sample(AnimatorState state, float seconds) const;
  // Whether the clip of `state` changes the rotation over time (has two keys or more).
  bool Moves(AnimatorState state) const;
  // The clip of `state`; null when it has no keys (the limb then rests at the rotation it woke with).
  const LimbClip* ClipOf(AnimatorState state) const;
  const Quat& Rest() const { return rest_; }
  const Vec3& Hinge() const { return hinge_; }
  // Where the limb's object stands in its parent when turned by `rotation` about its pivot.
  Vec3 PositionFor(const Quat& rotation) const { return hinge_ - rotation * pivot_; }

  const Vec3& Pivot() const { return pivot_; }
  void Pivot(const Vec3& pivot);

  // Content: "Idle", "Run", "Punch", "Dance", "Play": lists of [time, x, y, z]; "Pivot".
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  const char* TypeName() const override { return "Limb"; }

 private:
  friend class Skeleton;

  void Build(int pose);
  void Changed();

  std::vector<Vec4> idle_, run_, punch_, dance_, play_;
  // Each pose's keys, by AnimatorState.
  static constexpr std::array<std::vector<Vec4> Limb::*, kPoses> kKeys{&Limb::idle_, &Limb::run_, &Limb::punch_,
                                                                       &Limb::dance_, &Limb::play_};
  std::array<std::shared_ptr<const LimbClip>, kPoses> clips_;
  Ref<Skeleton> poser_;  // the skeleton that keeps this limb's pose data, told of every change
  Quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 pivot_{0.0f};
  Vec3 hinge_{0.0f};  // the pivot in the parent's space, where the limb stood when it woke
};

}  // namespace engine
