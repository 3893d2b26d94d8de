/*
 * Collects a character's limb bodies when it wakes and, on TakeOver, switches them on with the
 * carrier's motion. The limbs are held as Refs, so one destroyed in between is skipped.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyState.h"

namespace engine {

void Ragdoll::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<Ragdoll>("Ragdoll").Property<Ref<Rigidbody>>(
      "carrier", [](const Ragdoll& r) { return Ref<Rigidbody>(r.Carrier()); },
      [](Ragdoll& r, const Ref<Rigidbody>& b) { r.Carrier(b.Get()); }));
}

void Ragdoll::Carrier(Rigidbody* body) { carrier_.Reset(body); }

void Ragdoll::Awake() {
  if (!carrier_) carrier_.Reset(gameObject()->GetComponentInParent<Rigidbody>());
  // Starting from an empty list keeps a repeated Awake from entering limbs twice.
  limbs_.clear();
  for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
    if (body->gameObject() == gameObject() || body == carrier_.Get()) continue;
    limbs_.emplace_back(body);
  }
}

void Ragdoll::TakeOver() {
  if (takenOver_) return;
  takenOver_ = true;
  Rigidbody* carrier = carrier_.Get();
  const Vec3 velocity = carrier ? carrier->Velocity() : Vec3(0.0f);
  // The cross product below gives metres per second only when the spin is in radians.
  const Vec3 spin = carrier ? glm::radians(carrier->AngularVelocity()) : Vec3(0.0f);
  const Vec3 centre = carrier ? carrier->Position() : Vec3(0.0f);
  // Any non-zero number of this character's own: instance ids are unique within an engine.
  const auto group = static_cast<std::uint32_t>(gameObject()->InstanceId()) | 0x80000000u;
  if (carrier) carrier->CollisionGroup(group);
  for (const Ref<Rigidbody>& ref : limbs_) {
    Rigidbody* limb = ref.Get();
    if (!limb || limb->IsDestroyed()) continue;
    GameObject& go = *limb->gameObject();
    // The group is set before the limb is enabled, so the limb never enters the world under its
    // old group.
    limb->CollisionGroup(group);
    limb->Enabled(true);
    for (Collider* c : go.GetComponents<Collider>()) c->Enabled(true);
    for (Joint* j : go.GetComponents<Joint>()) j->Enabled(true);
    // Velocity of a point on a turning body: a spin of (0, 0, 2) radians per second and a limb at
    // (0.5, 0, 0) from the centre add (0, 1, 0).
    limb->Velocity(velocity + glm::cross(spin, go.transform().Position() - centre));
    limb->AngularVelocity(glm::degrees(spin));
  }
  // A carrier with no volume left would only fall on out of sight.
  if (carrier && carrier->State().colliders.empty()) carrier->Enabled(false);
}

}  // namespace engine
