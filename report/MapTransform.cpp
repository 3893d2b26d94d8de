/*
 * Fits ground points into a map of limited size: their bounding box gives the origin and spans,
 * and the tightest limit gives the scale.
 */
#include "report/MapTransform.h"

#include <algorithm>

namespace report {

MapTransform MapTransform::Fit(const std::vector<MapPoint>& points, float maxWidth, float maxHeight, float pad,
                               float maxScale) {
  MapTransform t;
  t.pad = pad;
  // Without points the map is bare padding at scale 1.
  if (points.empty()) {
    t.width = 2.0f * pad;
    t.height = 2.0f * pad;
    return t;
  }
  float minX = points.front().x, maxX = minX, minZ = points.front().z, maxZ = minZ;
  for (const MapPoint& p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  // A span counts as at least 1 m, so a single point or a straight line does not divide by zero.
  const float spanX = std::max(maxX - minX, 1.0f);
  const float spanZ = std::max(maxZ - minZ, 1.0f);
  t.minX = minX;
  t.maxZ = maxZ;
  // 100 m by 50 m in 560 by 560 pixels with pad 14 gives min(5.32, 10.64, 8) = 5.32.
  t.scale = std::min({(maxWidth - 2.0f * pad) / spanX, (maxHeight - 2.0f * pad) / spanZ, maxScale});
  t.width = spanX * t.scale + 2.0f * pad;
  t.height = spanZ * t.scale + 2.0f * pad;
  return t;
}

}  // namespace report
