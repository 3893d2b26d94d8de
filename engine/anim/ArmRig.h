#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;
class GameObject;

// An arm that reaches for a target node: every LateUpdate (after the frame's physics, updates and
// tweens have moved the target) the shoulder and elbow turn so that the hand lands on the target, by
// the analytic two-bone solve of TwoBoneSolver.h, clamped at full reach. Bones are usually a chain
// (elbow a child of the shoulder, hand of the elbow); nodes that are not are placed as well, so the
// solve holds either way. The elbow bends towards the pole node when one is set, else keeps its side.
// With `weight` below 1 the hand goes only part of the way. Missing nodes make the rig do nothing.
class ArmRig : public Component {
 public:
  Ref<GameObject> shoulder;
  Ref<GameObject> elbow;
  Ref<GameObject> hand;
  Ref<GameObject> target;
  Ref<GameObject> pole;  // optional
  float weight = 1.0f;   // 0..1

  // Whether the last solve put the hand on the target.
  bool Reached() const { return reached_; }
  void Solve();

  // Content: "Shoulder", "Elbow", "Hand", "Target", "Pole", "Weight".
  static void RegisterType(ComponentRegistry& registry);

  void LateUpdate() override { Solve(); }
  const char* TypeName() const override { return "ArmRig"; }

 private:
  bool reached_ = false;
};

}  // namespace engine
