#include "engine/anim/ArmRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TwoBoneSolver.h"
#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Turns `bone` (about its own position) so that the point `from` moves to `to`.
void Aim(Transform& bone, const Vec3& from, const Vec3& to) {
  const Vec3 origin = bone.Position();
  const Vec3 u = from - origin;
  const Vec3 v = to - origin;
  const float lu = glm::length(u), lv = glm::length(v);
  if (lu < 1e-6f || lv < 1e-6f) return;
  const Vec3 nu = u / lu, nv = v / lv;
  const float c = std::clamp(glm::dot(nu, nv), -1.0f, 1.0f);
  if (c > 1.0f - 1e-7f) return;
  Vec3 axis = glm::cross(nu, nv);
  if (glm::length(axis) < 1e-6f) {  // opposite: any axis across will do
    axis = glm::cross(nu, std::abs(nu.y) < 0.9f ? kUp : kRight);
  }
  const Quat turn = glm::angleAxis(std::acos(c), glm::normalize(axis));
  bone.Rotation(glm::normalize(turn * bone.Rotation()));
}

}  // namespace

void ArmRig::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<ArmRig>("ArmRig")
                   .Field("Shoulder", &ArmRig::shoulder)
                   .Field("Elbow", &ArmRig::elbow)
                   .Field("Hand", &ArmRig::hand)
                   .Field("Target", &ArmRig::target)
                   .Field("Pole", &ArmRig::pole)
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
  const float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
  if (w <= 0.0f) return;
  const Vec3 goal = hp + (t->transform().Position() - hp) * w;
  const Vec3 hint = pole ? pole->transform().Position() - sp : ep - sp;
  const TwoBoneSolution sol = SolveTwoBone(sp, ep, hp, goal, hint);

  Aim(st, ep, sol.elbow);
  if (glm::length(et.Position() - sol.elbow) > 1e-4f) et.Position(sol.elbow);  // not a child of the shoulder
  Aim(et, ht.Position(), sol.hand);
  if (glm::length(ht.Position() - sol.hand) > 1e-4f) ht.Position(sol.hand);
  reached_ = sol.reached && w >= 1.0f;
}

}  // namespace engine
