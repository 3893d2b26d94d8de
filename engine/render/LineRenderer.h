#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ComponentRegistry;

// A line through a list of points, world space by default, for a front-end to draw.
class LineRenderer : public Component {
 public:
  static constexpr int kMaxPoints = 4096;

  int PositionCount() const { return static_cast<int>(points_.size()); }
  // New count, clamped to [0, kMaxPoints]; existing points stay, new ones are at the origin.
  void PositionCount(int count);
  // False (nothing changes) for an index outside [0, PositionCount()).
  bool SetPosition(int index, const Vec3& point);
  // The origin for an index outside the line.
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points);
  const std::vector<Vec3>& Positions() const { return points_; }

  bool UseWorldSpace() const { return worldSpace_; }
  void UseWorldSpace(bool on) { worldSpace_ = on; }
  float StartWidth() const { return startWidth_; }
  void StartWidth(float w) { startWidth_ = w; }
  float EndWidth() const { return endWidth_; }
  void EndWidth(float w) { endWidth_ = w; }
  Color LineColor() const { return color_; }
  void LineColor(const Color& c) { color_ = c; }

  // Content: "Positions", "UseWorldSpace", "StartWidth", "EndWidth", "Color".
  static void RegisterType(ComponentRegistry& registry);

  const char* TypeName() const override { return "LineRenderer"; }

 private:
  std::vector<Vec3> points_;
  bool worldSpace_ = true;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color color_ = Color::White();
};

}  // namespace engine
