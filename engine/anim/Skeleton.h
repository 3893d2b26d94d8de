#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;
class Limb;
class Ragdoll;

// Poses a character's limbs (the Limb components below this object) from its animation controller:
// after each frame's updates, every limb shows its clip for the controller's state at the time the
// controller has spent in it (an ArmRig on this object then lays the limbs of its arm). When the
// controller is switched off, the limbs stay as they were last posed and the Ragdoll on this object
// takes over from there.
class Skeleton : public Component {
 public:
  Animator* Controller() const { return animator_.Get(); }
  void Controller(Animator* animator);
  const std::vector<Ref<Limb>>& Limbs() const { return limbs_; }

  // Content: "animator" (the controller on this object when not given).
  static void RegisterType(ComponentRegistry& registry);

  void Awake() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "Skeleton"; }

 private:
  void OnAnimatorStopped();
  void Pose();
  void Sort();

  Ref<Animator> animator_;
  Ref<Animator> subscribed_;
  std::vector<Ref<Limb>> limbs_;
  // For each state, the limbs whose clip moves (by index into limbs_): the others are posed only when
  // the state changes. A crowd of a thousand runs through here every frame.
  std::array<std::vector<std::uint16_t>, 5> moving_;
  bool sorted_ = false;  // moving_ is worked out on the first pose, once every limb has woken
  bool posed_ = false;
  AnimatorState posedState_ = AnimatorState::Idle;
};

}  // namespace engine
