/*
 * Remembers each simulated body's last two poses and turns them into a matrix that shifts its
 * drawing between them. After each fixed step the engine's objects are walked and a new sorted
 * list is built in next_, matched against the previous one in poses_, then swapped in. When
 * drawing, Alpha gives the blend factor and Correction looks the body up by id. The same hooks add
 * up the time that the steps take.
 */
#include "frontend/render/BodyPoseHistory.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace frontend {

namespace {
// A body that moved further than this in one step was placed, not simulated: it is not blended.
constexpr float kTeleportDistance = 3.0f;
}  // namespace

BodyPoseHistory::BodyPoseHistory(engine::Engine& engine) : engine_(&engine) {}

float BodyPoseHistory::Alpha() const {
  const engine::Clock& clock = engine_->Time();
  // Without a step length there is nothing to divide by; 1 shows the latest pose.
  if (clock.fixedDeltaTime <= 0.0f) return 1.0f;
  // With time 1.03, fixedTime 1.02 and a step of 0.02 this gives 0.5, halfway between the two
  // poses.
  const double alpha = (clock.time - clock.fixedTime) / clock.fixedDeltaTime;
  return static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

namespace {
double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

void BodyPoseHistory::BeginFrame() {
  frameStart_ = Seconds();
  stepSeconds_ = 0.0;
}

void BodyPoseHistory::AfterFixedStep() {
  const double now = Seconds();
  // Zero means that no start has been noted yet, so nothing is added. The restart at the end of
  // this method keeps the recording itself out of the next step's time.
  if (frameStart_ > 0.0) stepSeconds_ += now - frameStart_;
  next_.clear();
  walkCursor_ = 0;
  walkSorted_ = true;
  // One pointer of capture: the callable fits std::function's own storage, so a step allocates nothing.
  engine_->ForEachObject([self = this](engine::GameObject& go) { self->Record(go); });
  if (!walkSorted_) {
    std::sort(next_.begin(), next_.end(), [](const Pose& a, const Pose& b) { return a.id < b.id; });
  }
  // The old list becomes next_, whose capacity the next step uses again.
  poses_.swap(next_);
  frameStart_ = Seconds();
}

void BodyPoseHistory::Record(engine::GameObject& go) {
  if (!go.ActiveInHierarchy()) return;
  auto* body = go.GetComponent<engine::Rigidbody>();
  if (!body || !body->Enabled() || body->IsKinematic()) return;
  Pose pose;
  pose.id = go.InstanceId();
  pose.current = go.transform().Position();
  pose.currentRotation = go.transform().Rotation();
  while (walkCursor_ < poses_.size() && poses_[walkCursor_].id < pose.id) ++walkCursor_;
  // Both lists run by ascending id, so a cursor that only moves forward finds the earlier pose
  // without a search per body.
  if (walkCursor_ < poses_.size() && poses_[walkCursor_].id == pose.id) {
    pose.previous = poses_[walkCursor_].current;
    pose.previousRotation = poses_[walkCursor_].currentRotation;
    pose.hasPrevious = glm::distance(pose.previous, pose.current) < kTeleportDistance;
  }
  // One id out of order is enough to need the sort, as Find does a binary search.
  if (!next_.empty() && pose.id <= next_.back().id) walkSorted_ = false;
  next_.push_back(pose);
}

const BodyPoseHistory::Pose* BodyPoseHistory::Find(int id) const {
  auto it = std::lower_bound(poses_.begin(), poses_.end(), id, [](const Pose& p, int v) { return p.id < v; });
  return it != poses_.end() && it->id == id ? &*it : nullptr;
}

engine::Mat4 BodyPoseHistory::Correction(const engine::GameObject& body, float alpha) const {
  const Pose* pose = Find(body.InstanceId());
  if (!pose || !pose->hasPrevious) return engine::Mat4(1.0f);
  const engine::Vec3 now = body.transform().Position();
  const engine::Quat nowRotation = body.transform().Rotation();
  // Moved since the step by something else: drawn where it is.
  if (glm::distance(now, pose->current) > 1e-4f || std::abs(glm::dot(nowRotation, pose->currentRotation)) < 0.99999f) {
    return engine::Mat4(1.0f);
  }
  const engine::Vec3 position = glm::mix(pose->previous, pose->current, alpha);
  const engine::Quat rotation = glm::slerp(pose->previousRotation, pose->currentRotation, alpha);
  const engine::Mat4 drawn = glm::translate(engine::Mat4(1.0f), position) * glm::mat4_cast(rotation);
  const engine::Mat4 current = glm::translate(engine::Mat4(1.0f), now) * glm::mat4_cast(nowRotation);
  // Undoes the current placement, then applies the blended one. Multiplied on the left of a world
  // matrix, it also carries parts that hang off the body, and their scale stays as it is.
  return drawn * glm::inverse(current);
}

}  // namespace frontend
