/*
 * Keeps the points of a line and guards each access by index. PositionCount(int) and SetPositions
 * both hold the list to kMaxPoints, and SetPosition only overwrites, so the count must be set
 * before points are filled in one by one.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/content/ComponentType.h"

namespace engine {

void LineRenderer::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<LineRenderer>("LineRenderer")
                   .Field("Positions", &LineRenderer::points_)
                   .Field("UseWorldSpace", &LineRenderer::worldSpace_)
                   .Field("StartWidth", &LineRenderer::startWidth_)
                   .Field("EndWidth", &LineRenderer::endWidth_)
                   .Field("Color", &LineRenderer::color_));
}

void LineRenderer::PositionCount(int count) {
  // Clamped while still an int: a count of -3 gives an empty line, where a direct cast to size_t
  // would ask for a huge one.
  points_.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPoints)), Vec3(0.0f));
}

bool LineRenderer::SetPosition(int index, const Vec3& point) {
  if (index < 0 || index >= PositionCount()) return false;
  points_[static_cast<size_t>(index)] = point;
  return true;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3(0.0f);
  return points_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
  // Points beyond the cap are dropped from the end: of 5000 given, the first 4096 stay.
  const size_t n = std::min(points.size(), static_cast<size_t>(kMaxPoints));
  points_.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
