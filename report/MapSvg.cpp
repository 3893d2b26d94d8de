/*
 * Turns a level summary into one SVG string. The ground points of the layout and of the runs'
 * paths are gathered first to fit a single transform, and every shape is then converted with it
 * from metres to pixels. Areas and trigger radii grow with the scale, while markers such as
 * enemies, spawners and crosses keep a fixed pixel size. SVG paints in document order, so the
 * order of the appends decides what covers what: ground first, then objects, paths and crosses.
 */
#include "report/MapSvg.h"

#include <cmath>

#include "report/SvgText.h"

namespace report {

namespace {

// Limits in pixels, the last in pixels per metre. The padding leaves 560 - 2 * 14 = 532 pixels for
// the drawing, so a level under 66.5 m on its longer side is held at scale 8 and gives a smaller
// map.
constexpr float kMaxWidth = 560.0f;
constexpr float kMaxHeight = 560.0f;
constexpr float kPad = 14.0f;
constexpr float kMaxScale = 8.0f;

std::string At(const MapPoint& p) { return Num(p.x) + "," + Num(p.z); }

// The title is escaped here, so callers pass plain text. The class goes in as it is and has to be
// a plain class name.
std::string Polygon(const MapTransform& t, const MapQuad& q, const std::string& cls, const std::string& title = "") {
  std::string points;
  for (const MapPoint& p : q) points += (points.empty() ? "" : " ") + At(t.ToSvg(p));
  std::string out = "<polygon class=\"" + cls + "\" points=\"" + points + "\"";
  if (title.empty()) return out + "/>\n";
  return out + "><title>" + Escape(title) + "</title></polygon>\n";
}

// Each corner adds a quarter, which relies on a quad having four corners: x values 0, 4, 4 and 0
// give 2.
MapPoint Middle(const MapQuad& q) {
  MapPoint m;
  for (const MapPoint& p : q) {
    m.x += p.x / 4.0f;
    m.z += p.z / 4.0f;
  }
  return m;
}

void Collect(const std::vector<MapQuad>& quads, std::vector<MapPoint>& out) {
  for (const MapQuad& q : quads) out.insert(out.end(), q.begin(), q.end());
}

}  // namespace

// Trigger circles are not counted, only the enemies' positions, so a wide circle can reach past
// the map's edge. Without a layout the paths alone set the frame.
MapTransform LevelMapTransform(const LevelSummary& level) {
  std::vector<MapPoint> points;
  if (level.layout) {
    const LevelLayout& l = *level.layout;
    Collect(l.track, points);
    Collect(l.walls, points);
    Collect(l.killZones, points);
    Collect(l.finish, points);
    for (const MapTurnPad& p : l.turnPads) points.insert(points.end(), p.area.begin(), p.area.end());
    for (const MapEnemy& e : l.enemies) points.push_back(e.at);
    points.insert(points.end(), l.spawners.begin(), l.spawners.end());
    points.push_back(l.start);
  }
  for (const RunRecord& r : level.runs) points.insert(points.end(), r.path.begin(), r.path.end());
  return MapTransform::Fit(points, kMaxWidth, kMaxHeight, kPad, kMaxScale);
}

std::string MapSvg(const LevelSummary& level) {
  const MapTransform t = LevelMapTransform(level);
  std::string svg = "<svg class=\"map\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(t.width) + "\" height=\"" +
                    Num(t.height) + "\" viewBox=\"0 0 " + Num(t.width) + " " + Num(t.height) +
                    "\" role=\"img\" aria-label=\"map of level " + std::to_string(level.level) + "\">\n";
  if (level.layout) {
    const LevelLayout& l = *level.layout;
    for (const MapQuad& q : l.track) svg += Polygon(t, q, "track");
    for (const MapQuad& q : l.killZones) svg += Polygon(t, q, "kill-zone", "kill zone");
    for (const MapQuad& q : l.walls) svg += Polygon(t, q, "wall", "wall");
    for (const MapTurnPad& pad : l.turnPads) {
      svg += Polygon(t, pad.area, "turn-pad", "turn pad: " + pad.side);
      // The text's y is its baseline, so 4 pixels more bring the letter to the middle of the pad.
      // The page's style centres it sideways.
      const MapPoint c = t.ToSvg(Middle(pad.area));
      svg += "<text class=\"turn-side\" x=\"" + Num(c.x) + "\" y=\"" + Num(c.z + 4.0f) + "\">" +
             (pad.side == "Left" ? "L" : "R") + "</text>\n";
    }
    for (const MapQuad& q : l.finish) svg += Polygon(t, q, "finish", "finish");
    for (const MapPoint& p : l.spawners) {
      // A rect is placed by its top left corner, so half its 8 pixels come off each coordinate to
      // centre it.
      const MapPoint s = t.ToSvg(p);
      svg += "<rect class=\"spawner\" x=\"" + Num(s.x - 4.0f) + "\" y=\"" + Num(s.z - 4.0f) +
             "\" width=\"8\" height=\"8\"><title>finish spawner</title></rect>\n";
    }
    for (const MapEnemy& e : l.enemies) {
      const MapPoint s = t.ToSvg(e.at);
      const std::string c = "cx=\"" + Num(s.x) + "\" cy=\"" + Num(s.z) + "\"";
      // An enemy whose trigger distance is not finite gets no circle, since no radius could be
      // written for it, but its dot is still drawn.
      if (std::isfinite(e.triggerDistance)) {
        svg += "<circle class=\"trigger\" " + c + " r=\"" + Num(e.triggerDistance * t.scale) + "\"/>\n";
      }
      svg += "<circle class=\"enemy\" " + c + " r=\"3\"><title>" + Escape(e.name) + ", trigger distance " +
             Num(e.triggerDistance) + " m</title></circle>\n";
    }
    const MapPoint s = t.ToSvg(l.start);
    // A triangle pointing the way the hero runs (y grows downwards on the map).
    const float fx = l.startForward.x, fy = -l.startForward.z;
    // Offsets are pixels, so the triangle's size does not follow the scale. (-fy, fx) is the
    // forward direction turned by a right angle. With forward z = 1 and s at (100, 100), fy is -1:
    // the tip is (100, 91) and the base runs from (105, 100) to (95, 100).
    const MapPoint tip{s.x + fx * 9.0f, s.z + fy * 9.0f};
    const MapPoint left{s.x - fy * 5.0f, s.z + fx * 5.0f};
    const MapPoint right{s.x + fy * 5.0f, s.z - fx * 5.0f};
    svg += "<polygon class=\"start\" points=\"" + At(tip) + " " + At(left) + " " + At(right) +
           "\"><title>the hero's start</title></polygon>\n";
  }
  for (const RunRecord& r : level.runs) {
    // A line needs two points. Failed runs have an empty path and are left out here.
    if (r.path.size() < 2) continue;
    std::string points;
    for (const MapPoint& p : r.path) points += (points.empty() ? "" : " ") + At(t.ToSvg(p));
    svg += "<polyline class=\"path " + std::string(r.won ? "won" : "lost") + "\" points=\"" + points +
           "\"><title>seed " + std::to_string(r.seed) + (r.won ? ": won" : ": lost") + "</title></polyline>\n";
  }
  for (const LostRun& lost : level.losses) {
    // A loss without a known place gets no cross.
    if (!lost.at) continue;
    const MapPoint s = t.ToSvg(*lost.at);
    // The group is moved to the place, so the cross can be drawn round the origin.
    svg += "<g class=\"lost\" transform=\"translate(" + At(s) + ")\"><title>seed " + std::to_string(lost.seed) + ": " +
           Escape(lost.cause) + "</title><path d=\"M-5,-5 L5,5 M-5,5 L5,-5\"/></g>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace report
