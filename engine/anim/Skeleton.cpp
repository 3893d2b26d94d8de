#include "engine/anim/Skeleton.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ArmRig.h"
#include "engine/anim/Limb.h"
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
  posed_ = false;
}

void Skeleton::Sort() {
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
  const auto pose = [&](Limb& limb) {
    const Quat q = limb.Sample(state, time);
    Transform& t = limb.transform();
    t.LocalRotation(q);
    t.LocalPosition(limb.PositionFor(q));
  };
  if (changed) {
    for (const Ref<Limb>& ref : limbs_) {
      if (Limb* limb = ref.Get()) pose(*limb);
    }
    return;
  }
  const size_t index = static_cast<size_t>(state);
  if (index >= moving_.size()) return;
  for (const std::uint16_t i : moving_[index]) {
    if (Limb* limb = limbs_[i].Get()) pose(*limb);
  }
}

void Skeleton::OnAnimatorStopped() {
  if (Ragdoll* ragdoll = GetComponent<Ragdoll>()) ragdoll->TakeOver();
}

}  // namespace engine
