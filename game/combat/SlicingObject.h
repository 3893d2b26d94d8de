#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/slicer/SliceableCharacterBase.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

// A character that cuts itself in two on its first frame, with a level plane half a unit above its
// own position, and turns into ragdoll pieces.
class SlicingObject : public engine::SliceableCharacterBase {
 public:
  static constexpr const char* kRagdollLog = "<color=orange>Convert to ragdoll</color>";
  // The one cut this object ever asks for.
  static constexpr int kSelfSliceId = 1;

  // Content: the volumes through which the character may be cut, and the character's root.
  std::vector<engine::Ref<engine::Collider>> _colliderWhereSliced;
  engine::Ref<engine::GameObject> _rootObject;

  // The plane of the first-frame cut, for this object's current position.
  engine::Plane SelfPlane() const;

  engine::SliceRequestData PrepareData(const engine::Plane& plane) override;
  void OnSliceFinished(const engine::SliceResult& result) override;

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "SlicingObject"; }
};
