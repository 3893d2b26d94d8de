#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;
class ComponentRegistry;
class Limb;
class Ragdoll;

// Poses a character's limbs (the Limb components below this object) from its animation controller:
// after each frame's updates, every limb shows its clip for the controller's state at the time the
// controller has spent in it. When the controller is switched off, the limbs stay as they were last
// posed and the Ragdoll on this object takes over from there.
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

  Ref<Animator> animator_;
  Ref<Animator> subscribed_;
  std::vector<Ref<Limb>> limbs_;
};

}  // namespace engine
