#pragma once

#include <vector>

#include "report/MapPoint.h"

namespace report {

// From the ground (metres, +z forward) to a map drawn top-down (pixels, y down): forward is up, right
// is right, one scale for both axes so that nothing is stretched.
struct MapTransform {
  float minX = 0.0f;   // the leftmost ground x drawn
  float maxZ = 0.0f;   // the farthest ground z drawn, at the top
  float scale = 1.0f;  // pixels per metre
  float pad = 0.0f;    // pixels round the drawing
  float width = 0.0f;  // of the whole map, pixels
  float height = 0.0f;

  MapPoint ToSvg(const MapPoint& ground) const {
    return {pad + (ground.x - minX) * scale, pad + (maxZ - ground.z) * scale};
  }

  // The transform that fits every point into `maxWidth` × `maxHeight` pixels with `pad` round them,
  // at no more than `maxScale` pixels per metre.
  static MapTransform Fit(const std::vector<MapPoint>& points, float maxWidth, float maxHeight, float pad,
                          float maxScale);
};

}  // namespace report
