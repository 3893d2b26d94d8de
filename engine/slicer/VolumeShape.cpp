#include "engine/slicer/VolumeShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// A solid of revolution about Y from a profile of (y, radius) rings, top to bottom; the first and last
// rings are the poles. Neighbouring rings share their angles, so every side face is a planar trapezoid.
ConvexMesh Lathe(const std::vector<std::pair<float, float>>& rings, int segments) {
  ConvexMesh m;
  const auto n = static_cast<std::uint32_t>(segments);
  const auto inner = static_cast<std::uint32_t>(rings.size() - 2);
  m.Reserve(inner * n + 2, n * (inner + 1), 4 * n * (inner + 1));
  const std::uint32_t top = m.AddVertex({0.0f, rings.front().first, 0.0f});
  for (std::uint32_t r = 1; r + 1 < rings.size(); ++r) {
    for (std::uint32_t j = 0; j < n; ++j) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(n);
      m.AddVertex({rings[r].second * std::cos(a), rings[r].first, rings[r].second * std::sin(a)});
    }
  }
  const std::uint32_t bottom = m.AddVertex({0.0f, rings.back().first, 0.0f});
  auto at = [n](std::uint32_t ring, std::uint32_t j) { return 1 + (ring - 1) * n + j % n; };
  for (std::uint32_t j = 0; j < n; ++j) m.AddFace({at(1, j), top, at(1, j + 1)});
  for (std::uint32_t r = 1; r < inner; ++r) {
    for (std::uint32_t j = 0; j < n; ++j) m.AddFace({at(r + 1, j), at(r, j), at(r, j + 1), at(r + 1, j + 1)});
  }
  for (std::uint32_t j = 0; j < n; ++j) m.AddFace({bottom, at(inner, j), at(inner, j + 1)});
  return m;
}

// A capsule along Y; a sphere when the straight part is empty.
ConvexMesh Capsule(float radius, float halfStraight, int segments) {
  std::vector<std::pair<float, float>> rings;
  constexpr int kQuarter = 3;  // rings from a pole to the equator
  for (int i = 0; i <= kQuarter; ++i) {
    const float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / kQuarter;
    rings.emplace_back(halfStraight + radius * std::cos(a), radius * std::sin(a));
  }
  const int from = halfStraight > 0.0f ? kQuarter : kQuarter - 1;
  for (int i = from; i >= 0; --i)
    rings.emplace_back(-rings[static_cast<size_t>(i)].first, rings[static_cast<size_t>(i)].second);
  return Lathe(rings, segments);
}

bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

VolumeShape VolumeShape::Of(const Collider& collider) {
  VolumeShape s;
  const ColliderShape shape = collider.Shape();
  s.kind = shape.kind;
  s.center = shape.center;
  s.size = shape.size;
  s.radius = shape.radius;
  s.height = shape.height;
  s.direction = shape.direction;
  s.points.assign(shape.points.begin(), shape.points.end());
  if (const GameObject* go = collider.gameObject()) s.toWorld = go->transform().LocalToWorld();
  return s;
}

ConvexMesh VolumeShape::LocalMesh() const {
  const Mat4 offset = glm::translate(Mat4(1.0f), center);
  switch (kind) {
    case ColliderShape::Kind::Box:
      return ConvexMesh::Box(size * 0.5f, center);
    case ColliderShape::Kind::Sphere:
      if (!Positive(radius)) return {};
      return Capsule(radius, 0.0f, kRoundSegments).Transformed(offset);
    case ColliderShape::Kind::Capsule: {
      if (!Positive(radius) || !std::isfinite(height)) return {};
      const float halfStraight = std::max(0.0f, height * 0.5f - radius);
      // Turns the lathe's Y axis onto the capsule's axis without mirroring.
      Mat4 axis(1.0f);
      if (direction == 0) axis = Mat4(Vec4(0, -1, 0, 0), Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1));
      if (direction == 2) axis = Mat4(Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, -1, 0, 0), Vec4(0, 0, 0, 1));
      return Capsule(radius, halfStraight, kRoundSegments).Transformed(offset * axis);
    }
    case ColliderShape::Kind::ConvexHull:
      return ConvexMesh::FromPoints(points).Transformed(offset);
  }
  return {};
}

}  // namespace engine
