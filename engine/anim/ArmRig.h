#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Limb;

// An arm that reaches for a target node: every LateUpdate (after the frame's physics, updates and
// tweens have moved the target) the shoulder and elbow turn so that the hand lands on the target, by
// the analytic two-bone solve of TwoBoneSolver.h, clamped at full reach. Bones are usually a chain
// (elbow a child of the shoulder, hand of the elbow); nodes that are not are placed as well, so the
// solve holds either way. The elbow bends towards the pole node when one is set, else keeps its side.
// With `weight` below 1 the hand goes only part of the way. Missing nodes make the rig do nothing.
//
// The rig may carry the two limbs of a skeleton's arm (Limb components, optional): after each solve
// the upper limb is laid from the shoulder towards the elbow and the lower from the elbow towards the
// hand, each turned about its pivot, so that the arm the player sees is the one that reaches. A limb
// whose body the physics moves (a ragdoll's, once it has taken over) is left alone. A Skeleton on the
// rig's object lays them again after it has posed its limbs, so the reach wins whatever the order.
class ArmRig : public Component {
 public:
  Ref<GameObject> shoulder;
  Ref<GameObject> elbow;
  Ref<GameObject> hand;
  Ref<GameObject> target;
  Ref<GameObject> pole;  // optional
  Ref<Limb> upperLimb;   // optional
  Ref<Limb> lowerLimb;   // optional
  float weight = 1.0f;   // 0..1

  // Whether the last solve put the hand on the target.
  bool Reached() const { return reached_; }
  void Solve();
  // Lays the arm's limbs along the shoulder, elbow and hand nodes as they stand.
  void LayLimbs();

  // Content: "Shoulder", "Elbow", "Hand", "Target", "Pole", "UpperLimb", "LowerLimb", "Weight".
  static void RegisterType(ComponentRegistry& registry);

  void LateUpdate() override {
    Solve();
    LayLimbs();
  }
  const char* TypeName() const override { return "ArmRig"; }

 private:
  bool reached_ = false;
};

}  // namespace engine
