#pragma once

#include <memory>

#include "engine/slicer/ConvexMesh.h"
#include "engine/slicer/Sliceable.h"

namespace engine {

// A rigid object that a plane cuts into two: the object's convex mesh is split, each half becomes a
// new object (see SlicePieces::Make: convex hull collider, a body that keeps the original's motion,
// and a SliceableObject of its own), and the original is destroyed at the end of the frame.
//
// The mesh is in the object's own space, before its scale. Without one set, the first collider on the
// object gives it (a box, sphere, capsule or convex hull) when a cut is asked for.
//
//   auto& s = crate.AddComponent<engine::SliceableObject>();
//   s.Slice(engine::Plane({0, 1, 0}, 0.5f), 0, [](const engine::SliceResult& r) { ... });
class SliceableObject : public Sliceable {
 public:
  const ConvexMesh& Mesh() const { return mesh_; }
  void Mesh(ConvexMesh mesh) { mesh_ = std::move(mesh); }

  const char* TypeName() const override { return "SliceableObject"; }

 protected:
  std::unique_ptr<SliceJob> MakeJob(const Plane& plane) override;

 private:
  ConvexMesh mesh_;
};

}  // namespace engine
