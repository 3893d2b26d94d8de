/*
 * Makes a character request its own cut: Awake installs the blink hook first, so it is in place
 * when Start asks for the cut, and PrepareData supplies the root and volumes to work on.
 */
#include "game/combat/SlicingObject.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/slicer/FastCharacterComponentManager.h"
#include "game/combat/PieceBlink.h"

engine::Plane SlicingObject::SelfPlane() const {
  // With the object at height 2, the plane is level and passes through height 2.5.
  return engine::Plane::Through(engine::kUp, transform().Position() + engine::Vec3(0.0f, 0.5f, 0.0f));
}

void SlicingObject::Awake() { PieceBlink::Install(engine()); }

void SlicingObject::Start() { Slice(SelfPlane(), kSelfSliceId); }

engine::SliceRequestData SlicingObject::PrepareData(const engine::Plane& plane) {
  engine::GameObject* root = _rootObject.Get();
  // Without a root there is nothing to cut: request data without a manager answers "not cut".
  if (!root || root->IsDestroyed()) return {plane, nullptr};
  return {plane, std::make_unique<engine::FastCharacterComponentManager>(*root, plane, _colliderWhereSliced)};
}

void SlicingObject::OnSliceFinished(const engine::SliceResult& /*result*/) { engine::Log::Info(kRagdollLog, this); }
