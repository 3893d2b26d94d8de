/*
 * Writes the local placement of each limb from the state and state time of an Animator. Awake
 * collects the limbs, Sort copies what posing needs into poseData_ and movers_, and LateUpdate
 * poses from those copies before an ArmRig lays its limbs. The copies hold plain pointers into
 * limbs and clips, so they may be used only while sorted_ is true; a limb clears it through
 * LimbsChanged. When the controller stops, posing ends and a Ragdoll, if there is one, takes over.
 */
#include "engine/anim/Skeleton.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ArmRig.h"
#include "engine/anim/Limb.h"
#include "engine/anim/LimbClip.h"
#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Ragdoll.h"

namespace engine {

void Skeleton::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<Skeleton>("Skeleton")
                   .Property<Ref<Animator>>(
                       "animator", [](const Skeleton& s) { return Ref<Animator>(s.Controller()); },
                       [](Skeleton& s, const Ref<Animator>& a) { s.Controller(a.Get()); }));
}

void Skeleton::Controller(Animator* animator) {
  // Removing the old handler before adding the new one keeps a single subscription, even when the
  // same animator is set twice.
  if (Animator* old = subscribed_.Get()) old->OnStopped.Remove(this, &Skeleton::OnAnimatorStopped);
  subscribed_.Reset(nullptr);
  animator_.Reset(animator);
  if (animator) {
    animator->OnStopped.Add(this, &Skeleton::OnAnimatorStopped);
    subscribed_.Reset(animator);
  }
}

void Skeleton::Awake() {
  if (!animator_) Controller(GetComponent<Animator>());
  const std::vector<Limb*> limbs = gameObject()->GetComponentsInChildren<Limb>(true);
  limbs_.assign(limbs.begin(), limbs.end());
  for (Limb* limb : limbs) {
    // The first skeleton to claim a limb hears its changes. Another skeleton that also lists the
    // limb leaves its pose entry empty and reads the limb itself.
    if (!limb->poser_) limb->poser_.Reset(this);
  }
  posed_ = false;
  sorted_ = false;
}

void Skeleton::Sort() {
  poseData_.assign(limbs_.size(), LimbPose{});
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Limb* limb = limbs_[i].Get();
    if (!limb || limb->poser_.Get() != this) continue;
    LimbPose& p = poseData_[i];
    p.transform = &limb->transform();
    for (int pose = 0; pose < Limb::kPoses; ++pose) {
      p.clips[static_cast<size_t>(pose)] = limb->ClipOf(static_cast<AnimatorState>(pose));
    }
    p.rest = limb->Rest();
    p.hinge = limb->Hinge();
    p.pivot = limb->Pivot();
  }
  // Asks the limb rather than poseData_, because a limb claimed by another skeleton has an empty
  // entry here but must still be posed every frame when its clip moves.
  const auto moves = [&](size_t i, int pose) {
    const Limb* limb = limbs_[i].Get();
    return limb && limb->Moves(static_cast<AnimatorState>(pose));
  };
  size_t count = 0;
  for (int pose = 0; pose < Limb::kPoses; ++pose) {
    for (size_t i = 0; i < limbs_.size(); ++i) count += moves(i, pose) ? 1 : 0;
  }
  movers_.clear();
  movers_.reserve(count);
  for (int pose = 0; pose < Limb::kPoses; ++pose) {
    // With two movers in state 0, three in state 1 and none in state 2, the starts are 0, 2, 5, 5.
    // A state without movers gets an empty range, and the extra last entry closes the final one.
    moversFrom_[static_cast<size_t>(pose)] = static_cast<std::uint32_t>(movers_.size());
    for (size_t i = 0; i < limbs_.size(); ++i) {
      if (!moves(i, pose)) continue;
      const LimbPose& p = poseData_[i];
      movers_.push_back(
          Mover{p.transform, p.clips[static_cast<size_t>(pose)], p.hinge, p.pivot, static_cast<std::uint32_t>(i)});
    }
  }
  moversFrom_[Limb::kPoses] = static_cast<std::uint32_t>(movers_.size());
  sorted_ = true;
}

void Skeleton::LateUpdate() {
  Pose();
  // A reaching arm beside the skeleton has the last word on its limbs.
  const unsigned components = gameObject()->ComponentsVersion();
  // The lookup is repeated only when the object's components change, and finding no rig is
  // remembered too. rigFound_ forces the first lookup, since the version could equal the initial
  // 0.
  if (!rigFound_ || rigFoundAt_ != components) {
    rig_.Reset(GetComponent<ArmRig>());
    rigFoundAt_ = components;
    rigFound_ = true;
  }
  if (ArmRig* rig = rig_.Get(); rig && rig->IsActiveAndEnabled()) rig->LayLimbs();
}

void Skeleton::Pose() {
  const Animator* animator = animator_.Get();
  // Returning before any write leaves the limbs in their last pose for the ragdoll to start from.
  if (!animator || !animator->IsActiveAndEnabled()) return;
  const AnimatorState state = animator->State();
  const float time = animator->StateTime();
  // A limb whose clip holds one rotation is posed when the state changes, not every frame.
  if (!sorted_) Sort();
  const bool changed = !posed_ || state != posedState_;
  posed_ = true;
  posedState_ = state;
  // The limbs' placements are far apart in memory: asked for all at once, they arrive together.
  if (changed) {
    for (const LimbPose& p : poseData_) {
      if (p.transform) __builtin_prefetch(p.transform, 1);
    }
    for (size_t i = 0; i < limbs_.size(); ++i) PoseLimb(i, state, time);
    return;
  }
  const size_t index = static_cast<size_t>(state);
  // Guards the index into moversFrom_. A state out of range has already put the limbs at rest in
  // the branch above, when it was entered.
  if (index >= static_cast<size_t>(Limb::kPoses)) return;
  const Mover* first = movers_.data() + moversFrom_[index];
  const Mover* end = movers_.data() + moversFrom_[index + 1];
  for (const Mover* m = first; m != end; ++m) {
    if (m->transform) __builtin_prefetch(m->transform, 1);
  }
  for (const Mover* m = first; m != end; ++m) {
    if (!m->transform) {
      PoseLimb(m->limb, state, time);
      continue;
    }
    const Quat q = m->clip->Sample(time);
    m->transform->LocalPlacement(m->hinge - q * m->pivot, q);
  }
}

// Turns the limb about its hinge by the same formula as Limb::PositionFor. With the hinge at (0,
// 2, 0) and a pivot of (0, 0.5, 0), no rotation puts the object at (0, 1.5, 0) and a half turn
// about z at (0, 2.5, 0).
void Skeleton::PoseLimb(size_t i, AnimatorState state, float time) {
  const LimbPose& p = poseData_[i];
  if (p.transform) {
    const size_t index = static_cast<size_t>(state);
    const LimbClip* clip = index < p.clips.size() ? p.clips[index] : nullptr;
    const Quat q = clip ? clip->Sample(time) : p.rest;
    p.transform->LocalPlacement(p.hinge - q * p.pivot, q);
    return;
  }
  // Reached with an empty entry: a limb that is gone is skipped, and one claimed by another
  // skeleton is sampled directly.
  if (Limb* limb = limbs_[i].Get()) {
    const Quat q = limb->Sample(state, time);
    limb->transform().LocalPlacement(limb->PositionFor(q), q);
  }
}

void Skeleton::OnAnimatorStopped() {
  if (Ragdoll* ragdoll = GetComponent<Ragdoll>()) ragdoll->TakeOver();
}

}  // namespace engine
