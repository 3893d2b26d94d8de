#pragma once

#include <cstdint>

#include "engine/slicer/ConvexMesh.h"
#include "engine/slicer/Plane.h"

namespace engine {

// What a split did. Only `Cut` fills both halves.
enum class SplitOutcome : std::int32_t {
  Cut = 0,
  AllPositive = 1,   // the plane misses: the whole mesh is on the positive side (or on the plane)
  AllNegative = 2,   // the plane misses: the whole mesh is on the negative side
  InvalidPlane = 3,  // zero or non-finite normal or distance
  InvalidMesh = 4,   // empty, too small, bad indices or non-finite vertices
};

// The two closed convex halves of a mesh cut by a plane. `positive` lies on the side the normal points
// into. Each half keeps the clipped part of every face it touches and gets one cap face on the plane.
// Pure geometry: safe to run on any thread.
struct ConvexSplit {
  SplitOutcome outcome = SplitOutcome::InvalidMesh;
  ConvexMesh positive;
  ConvexMesh negative;

  bool IsCut() const { return outcome == SplitOutcome::Cut; }

  // Vertices closer to the plane than a small tolerance (relative to the mesh size) count as on it, so
  // a plane grazing a face or a vertex does not make sliver halves.
  static ConvexSplit Split(const ConvexMesh& mesh, const Plane& plane);
};

}  // namespace engine
