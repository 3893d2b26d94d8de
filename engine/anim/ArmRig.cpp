/*
 * Bends a shoulder, elbow and hand chain towards a target, then fits limb bodies along the
 * resulting bones. Solve reads the joints, asks the two-bone solver for elbow and hand positions,
 * and applies them from the shoulder outwards. LayLimbs reads the joints as they stand when it is
 * called, so it has to run after Solve for the limbs to show the new pose. Both do nothing when a
 * joint they need is missing.
 */
#include "engine/anim/ArmRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Limb.h"
#include "engine/anim/TwoBoneSolver.h"
#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Turns `bone` (about its own position) so that the point `from` moves to `to`.
void Aim(Transform& bone, const Vec3& from, const Vec3& to) {
  // Only the direction is matched, as a turn keeps distances. With the bone at the origin, `from`
  // (1,0,0) and `to` (0,2,0) give a quarter turn that brings the point to (0,1,0).
  const Vec3 origin = bone.Position();
  const Vec3 u = from - origin;
  const Vec3 v = to - origin;
  const float lu = glm::length(u), lv = glm::length(v);
  if (lu < 1e-6f || lv < 1e-6f) return;
  const Vec3 nu = u / lu, nv = v / lv;
  // Rounding can push the dot product just past 1, where acos would give NaN.
  const float c = std::clamp(glm::dot(nu, nv), -1.0f, 1.0f);
  if (c > 1.0f - 1e-7f) return;
  Vec3 axis = glm::cross(nu, nv);
  if (glm::length(axis) < 1e-6f) {  // opposite: any axis across will do
    // Crossing with up gives almost nothing for a near-vertical direction, so right is used there.
    axis = glm::cross(nu, std::abs(nu.y) < 0.9f ? kUp : kRight);
  }
  const Quat turn = glm::angleAxis(std::acos(c), glm::normalize(axis));
  bone.Rotation(glm::normalize(turn * bone.Rotation()));
}

// Lays `limb` along the bone from `joint` to `end`: its pivot on the joint, its middle (where its object
// stands, opposite the pivot) towards the end. The limb turns the short way from where it is, so the
// twist it was posed with stays.
void Lay(Limb& limb, const Vec3& joint, const Vec3& end) {
  // A limb with an enabled, non-kinematic body is moved by physics and is left alone.
  if (const auto* body = limb.GetComponent<Rigidbody>(); body && body->Enabled() && !body->IsKinematic()) return;
  const Vec3 along = end - joint;
  const Vec3 inward = -limb.Pivot();
  if (glm::length(along) < 1e-6f || glm::length(inward) < 1e-6f) return;
  Transform& t = limb.transform();
  const Quat now = t.Rotation();
  const Vec3 from = glm::normalize(now * inward);
  const Vec3 to = glm::normalize(along);
  const float c = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
  Quat turned = now;
  if (c < 1.0f - 1e-7f) {
    Vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(from, std::abs(from.y) < 0.9f ? kUp : kRight);
    turned = glm::normalize(glm::angleAxis(std::acos(c), glm::normalize(axis)) * now);
  }
  t.Rotation(turned);
  // Puts the turned pivot exactly on the joint. With joint (0,2,0), pivot (0,0.5,0) and no turn,
  // the object stands at (0,1.5,0).
  t.Position(joint - turned * limb.Pivot());
}

}  // namespace

void ArmRig::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<ArmRig>("ArmRig")
                   .Field("Shoulder", &ArmRig::shoulder)
                   .Field("Elbow", &ArmRig::elbow)
                   .Field("Hand", &ArmRig::hand)
                   .Field("Target", &ArmRig::target)
                   .Field("Pole", &ArmRig::pole)
                   .Field("UpperLimb", &ArmRig::upperLimb)
                   .Field("LowerLimb", &ArmRig::lowerLimb)
                   .Field("Weight", &ArmRig::weight, FieldRange{0, 1}));
}

void ArmRig::Solve() {
  GameObject* s = shoulder.Get();
  GameObject* e = elbow.Get();
  GameObject* h = hand.Get();
  GameObject* t = target.Get();
  reached_ = false;
  if (!s || !e || !h || !t) return;
  Transform& st = s->transform();
  Transform& et = e->transform();
  Transform& ht = h->transform();

  const Vec3 sp = st.Position();
  const Vec3 ep = et.Position();
  const Vec3 hp = ht.Position();
  // A NaN or infinite weight counts as 0, which leaves the arm as posed.
  const float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
  if (w <= 0.0f) return;
  // The goal slides from the hand to the target: at weight 0.25, a target 2 units away gives a
  // goal 0.5 units from the hand.
  const Vec3 goal = hp + (t->transform().Position() - hp) * w;
  // Without a pole, the elbow's present direction from the shoulder serves as the bend hint.
  const Vec3 hint = pole ? pole->transform().Position() - sp : ep - sp;
  const TwoBoneSolution sol = SolveTwoBone(sp, ep, hp, goal, hint);

  Aim(st, ep, sol.elbow);
  if (glm::length(et.Position() - sol.elbow) > 1e-4f) et.Position(sol.elbow);  // not a child of the shoulder
  // The hand is read again because turning the shoulder or moving the elbow may have carried it
  // along; hp is out of date by now.
  Aim(et, ht.Position(), sol.hand);
  if (glm::length(ht.Position() - sol.hand) > 1e-4f) ht.Position(sol.hand);
  // Below full weight the goal lies short of the target, so meeting it does not count as reaching.
  reached_ = sol.reached && w >= 1.0f;
}

void ArmRig::LayLimbs() {
  GameObject* s = shoulder.Get();
  GameObject* e = elbow.Get();
  GameObject* h = hand.Get();
  if (!s || !e || !h) return;
  const Vec3 sp = s->transform().Position(), ep = e->transform().Position(), hp = h->transform().Position();
  // Each limb is optional and laid on its own, so an arm may have just one.
  if (Limb* upper = upperLimb.Get()) Lay(*upper, sp, ep);
  if (Limb* lower = lowerLimb.Get()) Lay(*lower, ep, hp);
}

}  // namespace engine
