/*
 * Builds the chart as one SVG string. Top picks the value that fills the plot, and Svg turns every
 * bar, range and guide into a height through one shared lambda, so they all sit on the same scale.
 * SVG paints in document order, which puts the guides beneath the bars and each range above its
 * own bar.
 */
#include "report/BarChart.h"

#include <algorithm>

#include "report/SvgText.h"

namespace report {

namespace {

constexpr float kLeft = 36.0f;
constexpr float kTop = 28.0f;
constexpr float kBottom = 26.0f;
// A bar and its gap take 30 pixels: ten bars give 36 + 300 + 8 = 344, while seven give 254 and
// fall back to kMinWidth.
constexpr float kBarWidth = 22.0f;
constexpr float kGap = 8.0f;
constexpr float kMinWidth = 280.0f;

}  // namespace

// A positive `max` wins even over larger bars. The final 1.0 covers a chart with no bars or only
// zeros, because Svg divides by this result.
double BarChart::Top() const {
  if (max > 0.0) return max;
  double top = 0.0;
  for (const ChartBar& b : bars) top = std::max({top, b.value, b.high.value_or(0.0)});
  for (double g : guides) top = std::max(top, g);
  return top > 0.0 ? top : 1.0;
}

std::string BarChart::Svg() const {
  const double top = Top();
  // Wide enough for its title however few the bars.
  const float width = std::max(kLeft + static_cast<float>(bars.size()) * (kBarWidth + kGap) + kGap, kMinWidth);
  const float height = kTop + kPlotHeight + kBottom;
  const float base = kTop + kPlotHeight;
  // SVG y grows downwards, so values are taken off the base line at 28 + 160 = 188. Half the top
  // lands at 188 - 80 = 108; values beyond the scale stop at its ends.
  auto y = [&](double v) { return base - static_cast<float>(std::clamp(v / top, 0.0, 1.0)) * kPlotHeight; };
  std::string svg = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
                    Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
                    "\" role=\"img\" aria-label=\"" + Escape(title) + "\">\n";
  svg += "<text class=\"title\" x=\"" + Num(kLeft) + "\" y=\"14\">" + Escape(title) + "</text>\n";
  svg += "<line class=\"axis\" x1=\"" + Num(kLeft) + "\" y1=\"" + Num(base) + "\" x2=\"" + Num(width) + "\" y2=\"" +
         Num(base) + "\"/>\n";
  // The top of the scale, unless a guide already marks it.
  if (std::find(guides.begin(), guides.end(), top) == guides.end()) {
    svg += "<text class=\"scale\" x=\"" + Num(kLeft - 4.0f) + "\" y=\"" + Num(kTop + 4.0f) + "\">" + Num(top) +
           Escape(unit) + "</text>\n";
  }
  for (double g : guides) {
    svg += "<line class=\"guide\" x1=\"" + Num(kLeft) + "\" y1=\"" + Num(y(g)) + "\" x2=\"" + Num(width) + "\" y2=\"" +
           Num(y(g)) + "\"/>\n";
    svg +=
        "<text class=\"scale\" x=\"" + Num(kLeft - 4.0f) + "\" y=\"" + Num(y(g) + 4.0f) + "\">" + Num(g) + "</text>\n";
  }
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const ChartBar& b = bars[i];
    const float x = kLeft + kGap + static_cast<float>(i) * (kBarWidth + kGap);
    const float h = base - y(b.value);
    svg += "<rect class=\"bar\" x=\"" + Num(x) + "\" y=\"" + Num(base - h) + "\" width=\"" + Num(kBarWidth) +
           "\" height=\"" + Num(h) + "\"><title>" + Escape(b.label) + ": " + Num(b.value) + Escape(unit) +
           "</title></rect>\n";
    float labelY = base - h - 4.0f;
    if (b.low && b.high) {
      const float cx = x + kBarWidth / 2.0f;
      // One upright stroke from low to high, then a cap ten pixels wide at each end.
      svg += "<path class=\"range\" d=\"M" + Num(cx) + "," + Num(y(*b.low)) + " L" + Num(cx) + "," + Num(y(*b.high)) +
             " M" + Num(cx - 5.0f) + "," + Num(y(*b.low)) + " L" + Num(cx + 5.0f) + "," + Num(y(*b.low)) + " M" +
             Num(cx - 5.0f) + "," + Num(y(*b.high)) + " L" + Num(cx + 5.0f) + "," + Num(y(*b.high)) + "\"/>\n";
      // The smaller y is the higher one, so the value moves up when the range reaches above the
      // bar.
      labelY = std::min(labelY, y(*b.high) - 4.0f);
    }
    svg += "<text class=\"value\" x=\"" + Num(x + kBarWidth / 2.0f) + "\" y=\"" + Num(labelY) + "\">" + Num(b.value) +
           "</text>\n";
    svg += "<text class=\"label\" x=\"" + Num(x + kBarWidth / 2.0f) + "\" y=\"" + Num(base + 16.0f) + "\">" +
           Escape(b.label) + "</text>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace report
