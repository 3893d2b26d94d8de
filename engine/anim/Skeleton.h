#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Limb.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ArmRig;
class ComponentRegistry;
class LimbClip;
class Ragdoll;
class Transform;

// Poses a character's limbs (the Limb components below this object) from its animation controller:
// after each frame's updates, every limb shows its clip for the controller's state at the time the
// controller has spent in it (an ArmRig on this object then lays the limbs of its arm). When the
// controller is switched off, the limbs stay as they were last posed and the Ragdoll on this object
// takes over from there.
//
// A crowd of a thousand runs through here every frame, so a skeleton keeps what posing needs of each
// limb in one list of its own (the limb's placement, clips, rest, hinge and pivot) and reads the limbs
// themselves only when one of them tells it that it changed or went.
class Skeleton : public Component {
 public:
  Animator* Controller() const { return animator_.Get(); }
  void Controller(Animator* animator);
  const std::vector<Ref<Limb>>& Limbs() const { return limbs_; }
  // A limb's clips, pivot or rest changed, or it is going: the list is made again before the next pose.
  void LimbsChanged() { sorted_ = false; }

  // Content: "animator" (the controller on this object when not given).
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "Skeleton"; }

 private:
  // What posing reads of one limb. `transform` is empty for a limb that is gone, and for one whose
  // changes another skeleton hears (that limb is read afresh every time).
  struct LimbPose {
    Transform* transform = nullptr;
    std::array<const LimbClip*, Limb::kPoses> clips{};
    Quat rest{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 hinge{0.0f};
    Vec3 pivot{0.0f};
  };

  // A limb whose clip moves in a state, with what posing it in that state reads, side by side with the
  // other movers of the state: a frame without a change of state reads only these.
  struct Mover {
    Transform* transform = nullptr;  // as in LimbPose
    const LimbClip* clip = nullptr;
    Vec3 hinge{0.0f};
    Vec3 pivot{0.0f};
    std::uint32_t limb = 0;  // into limbs_
  };

  void OnAnimatorStopped();
  void Pose();
  void PoseLimb(size_t index, AnimatorState state, float time);
  void Sort();

  Ref<Animator> animator_;
  Ref<Animator> subscribed_;
  Ref<ArmRig> rig_;  // the reaching arm beside it, as found when the object's components were last as now
  unsigned rigFoundAt_ = 0;
  bool rigFound_ = false;
  std::vector<Ref<Limb>> limbs_;
  std::vector<LimbPose> poseData_;  // by index into limbs_
  // The movers of every state, state after state: those of state s from moversFrom_[s] up to
  // moversFrom_[s + 1]. The other limbs are posed only when the state changes.
  std::vector<Mover> movers_;
  std::array<std::uint32_t, Limb::kPoses + 1> moversFrom_{};
  bool sorted_ = false;  // poseData_ and movers_ are made on the first pose, and again after a limb changed
  bool posed_ = false;
  AnimatorState posedState_ = AnimatorState::Idle;
};

}  // namespace engine
