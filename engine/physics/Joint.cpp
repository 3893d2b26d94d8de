/*
 * Keeps what all joints share and records changes as flags in a JointState that the physics world
 * reads. Enabling registers that state with the world and disabling takes it out. A change of
 * body, anchor or axis asks for a new constraint through Rebuild, while SettingsChanged only marks
 * the settings as dirty.
 */
#include "engine/physics/Joint.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/JointState.h"
#include "engine/physics/internal/WorldState.h"

namespace engine {

Joint::Joint(const Vec3& axis) : state_(std::make_unique<physics_detail::JointState>(*this)), axis_(axis) {}

Joint::~Joint() = default;

void Joint::OnEnable() {
  if (!GetComponent<Rigidbody>()) {
    Log::Warning(std::string(TypeName()) + ": the object has no Rigidbody; the joint holds nothing until one is added",
                 this);
  }
  engine().GetSystem<PhysicsWorld>().State().Register(*state_);
}

void Joint::OnDisable() {
  // The world pointer is null while the joint is registered nowhere, and then there is nothing to
  // leave.
  if (state_->world) state_->world->Unregister(*state_);
}

void Joint::Rebuild() {
  state_->needsBuild = true;
  state_->keepFrames = false;  // built anew: the current placements give the zero angle
  if (state_->world) state_->world->MarkStructure();
}

void Joint::SettingsChanged() { state_->settingsDirty = true; }

void Joint::ConnectedBody(Rigidbody* body) {
  connected_.Reset(body);
  // Remembers that a body was asked for, so that an empty connected_ can later be told apart from
  // a joint meant to hold to the world.
  state_->wantsConnected = body != nullptr;
  Rebuild();
}

void Joint::Anchor(const Vec3& anchor) {
  if (!physics_detail::IsFinite(anchor)) {
    Log::Warning(std::string(TypeName()) + ": the anchor is not a finite vector; it is unchanged", this);
    return;
  }
  anchor_ = anchor;
  Rebuild();
}

void Joint::Axis(const Vec3& axis) {
  if (!physics_detail::IsFinite(axis) || !(glm::length(axis) > 1e-6f)) {
    Log::Warning(std::string(TypeName()) + ": the axis must be a finite, non-zero vector; it is unchanged", this);
    return;
  }
  axis_ = axis;
  Rebuild();
}

bool Joint::IsActive() const { return state_->constraint != nullptr; }

}  // namespace engine
