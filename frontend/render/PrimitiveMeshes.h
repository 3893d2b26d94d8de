#pragma once

#include <span>

#include "engine/core/Math.h"
#include "frontend/render/MeshData.h"

namespace frontend {

// The shapes colliders are drawn with, and that model files are made of, each of size 1 about the
// origin: a cube of side 1, a sphere of diameter 1, a cylinder of diameter 1 and height 1 along Y, a
// flat square of side 1 facing up.
MeshData MakeBox();
MeshData MakeSphere(int rings = 10, int segments = 16);
MeshData MakeCylinder(int segments = 16);
MeshData MakeGroundQuad();
// A convex polyhedron, flat-shaded, from its vertices and faces (each counter-clockwise from outside).
void AppendConvex(MeshData& out, std::span<const engine::Vec3> vertices, std::span<const std::uint32_t> indices,
                  std::span<const std::uint32_t> faceOffsets, const engine::Mat4& transform, const engine::Vec4& color);

}  // namespace frontend
