#include "engine/anim/Skeleton.h"

#include "engine/anim/Animator.h"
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
  limbs_.clear();
  for (Limb* limb : gameObject()->GetComponentsInChildren<Limb>(true)) limbs_.emplace_back(limb);
}

void Skeleton::LateUpdate() { Pose(); }

void Skeleton::Pose() {
  const Animator* animator = animator_.Get();
  if (!animator || !animator->IsActiveAndEnabled()) return;
  const AnimatorState state = animator->State();
  const float time = animator->StateTime();
  for (const Ref<Limb>& ref : limbs_) {
    if (Limb* limb = ref.Get()) {
      const Quat q = limb->Sample(state, time);
      // Holding a pose writes nothing.
      if (q == limb->transform().LocalRotation()) continue;
      limb->transform().LocalRotation(q);
      limb->transform().LocalPosition(limb->PositionFor(q));
    }
  }
}

void Skeleton::OnAnimatorStopped() {
  if (Ragdoll* ragdoll = GetComponent<Ragdoll>()) ragdoll->TakeOver();
}

}  // namespace engine
