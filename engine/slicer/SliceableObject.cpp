/*
 * Cuts a single convex object in two phases around a copy of its geometry. MakeJob gathers the
 * mesh or collider shape while the scene may be read, Compute splits it in world space without
 * touching the scene, and Apply goes back to the scene to build the pieces and destroy the
 * original.
 */
#include "engine/slicer/SliceableObject.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicer/ConvexSplit.h"
#include "engine/slicer/SlicePieces.h"
#include "engine/slicer/VolumeShape.h"

namespace engine {

namespace {

class ObjectCut : public SliceJob {
 public:
  ObjectCut(GameObject& original, const Plane& plane, ConvexMesh localMesh, std::optional<VolumeShape> shape)
      : original_(original),
        plane_(plane),
        toWorld_(original.transform().LocalToWorld()),
        localMesh_(std::move(localMesh)),
        shape_(std::move(shape)) {}

  void Compute() override {
    const ConvexMesh world = shape_ ? shape_->WorldMesh() : localMesh_.Transformed(toWorld_);
    // Measured before the split, since both pieces are made with the volume of the whole.
    volume_ = world.Volume();
    split_ = ConvexSplit::Split(world, plane_);
  }

  SliceResult Apply() override {
    GameObject* original = original_.Get();
    // The object may have gone between Compute and Apply, for instance through an earlier cut of
    // it that was applied first.
    if (!original || original->IsDestroyed()) return {};
    if (split_.outcome == SplitOutcome::InvalidMesh) {
      Log::Warning("SliceableObject: '" + original->Name() + "' has no convex mesh to cut", original);
      return {};
    }
    if (!split_.IsCut()) return {};
    const Rigidbody* body = original->GetComponent<Rigidbody>();
    if (!body) {
      if (const auto* collider = original->GetComponent<Collider>()) body = collider->AttachedRigidbody();
    }
    SliceResult result;
    result.cut = true;
    result.original = original;
    result.positive = &SlicePieces::Make(*original, split_.positive, original->Name() + "_Positive", body, volume_);
    result.negative = &SlicePieces::Make(*original, split_.negative, original->Name() + "_Negative", body, volume_);
    // Must follow both Make calls, which take the original and its body as their source.
    original->engine().Destroy(*original);
    return result;
  }

 private:
  Ref<GameObject> original_;
  Plane plane_;
  Mat4 toWorld_;
  ConvexMesh localMesh_;
  std::optional<VolumeShape> shape_;
  ConvexSplit split_;
  float volume_ = 0.0f;
};

}  // namespace

std::unique_ptr<SliceJob> SliceableObject::MakeJob(const Plane& plane) {
  GameObject& go = *gameObject();
  std::optional<VolumeShape> shape;
  if (mesh_.Empty()) {
    if (const auto* collider = go.GetComponent<Collider>()) shape = VolumeShape::Of(*collider);
  }
  // mesh_ is copied, so the job shares nothing with the component. The shape test is unaffected by
  // std::move, as the shape is really moved only inside the ObjectCut constructor.
  return std::make_unique<ObjectCut>(go, plane, shape ? ConvexMesh{} : mesh_, std::move(shape));
}

}  // namespace engine
