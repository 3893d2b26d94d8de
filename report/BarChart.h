#pragma once

#include <optional>
#include <string>
#include <vector>

namespace report {

struct ChartBar {
  std::string label;
  double value = 0.0;
  std::optional<double> low, high;  // a range drawn over the bar
};

// A bar chart over the level list, drawn as an inline SVG: one bar per level, its height in
// proportion to its value over `max` (the largest value or range end when 0), the value written
// above it, and dashed guide lines at `guides`.
struct BarChart {
  std::string title;
  std::string unit;  // after each value ("%", " s")
  std::vector<ChartBar> bars;
  double max = 0.0;
  std::vector<double> guides;

  static constexpr float kPlotHeight = 160.0f;  // pixels of a bar at `max`
  double Top() const;                           // the value a full bar stands for

  // Bars carry class "bar", ranges class "range", guides class "guide".
  std::string Svg() const;
};

}  // namespace report
