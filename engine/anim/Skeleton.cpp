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
  for (size_t pose = 0; pose < moving_.size(); ++pose) {
    const auto moves = [&](size_t i) {
      const Limb* limb = limbs_[i].Get();
      return limb && limb->Moves(static_cast<AnimatorState>(pose));
    };
    size_t count = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) count += moves(i) ? 1 : 0;
    moving_[pose].clear();
    moving_[pose].reserve(count);
    for (size_t i = 0; i < limbs_.size(); ++i) {
      if (moves(i)) moving_[pose].push_back(static_cast<std::uint16_t>(i));
    }
  }
  sorted_ = true;
}

void Skeleton::LateUpdate() {
  Pose();
  // A reaching arm beside the skeleton has the last word on its limbs.
  if (ArmRig* rig = GetComponent<ArmRig>(); rig && rig->IsActiveAndEnabled()) rig->LayLimbs();
}

void Skeleton::Pose() {
  const Animator* animator = animator_.Get();
  if (!animator || !animator->IsActiveAndEnabled()) return;
  const AnimatorState state = animator->State();
  const float time = animator->StateTime();
  // A limb whose clip holds one rotation is posed when the state changes, not every frame.
  if (!sorted_) Sort();
  const bool changed = !posed_ || state != posedState_;
  posed_ = true;
  posedState_ = state;
  if (changed) {
    for (size_t i = 0; i < limbs_.size(); ++i) PoseLimb(i, state, time);
    return;
  }
  const size_t index = static_cast<size_t>(state);
  if (index >= moving_.size()) return;
  for (const std::uint16_t i : moving_[index]) PoseLimb(i, state, time);
}

void Skeleton::PoseLimb(size_t i, AnimatorState state, float time) {
  const LimbPose& p = poseData_[i];
  if (p.transform) {
    const size_t index = static_cast<size_t>(state);
    const LimbClip* clip = index < p.clips.size() ? p.clips[index] : nullptr;
    const Quat q = clip ? clip->Sample(time) : p.rest;
    p.transform->LocalPlacement(p.hinge - q * p.pivot, q);
    return;
  }
  if (Limb* limb = limbs_[i].Get()) {
    const Quat q = limb->Sample(state, time);
    limb->transform().LocalPlacement(limb->PositionFor(q), q);
  }
}

void Skeleton::OnAnimatorStopped() {
  if (Ragdoll* ragdoll = GetComponent<Ragdoll>()) ragdoll->TakeOver();
}

}  // namespace engine
