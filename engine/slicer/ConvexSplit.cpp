/*
 * Cuts a convex mesh in two by sorting its vertices against the plane and rebuilding each side
 * face by face. Every face is walked once, its corners going to an upper and a lower polygon, with
 * a shared crossing point wherever an edge changes side. Crossings and on-plane vertices are then
 * sorted by angle into the cap that closes both halves. Polygons hold references rather than
 * indices, because each half numbers its vertices on its own.
 */
#include "engine/slicer/ConvexSplit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// A point of the split: an original vertex (value >= 0) or a point where an edge crosses the plane
// (value -1 - k for crossing k).
using PointRef = std::int64_t;

// The pair is stored with a below b. Two faces walk a shared edge in opposite directions, so
// without a fixed order the same edge would be entered twice and the halves would not close.
struct Crossing {
  std::uint32_t a;
  std::uint32_t b;
  Vec3 point;
};

// Builds one half: maps shared points to its own vertex indices on first use.
class HalfBuilder {
 public:
  HalfBuilder(size_t vertexCount, size_t reserveFaces) : original_(vertexCount, -1) {
    mesh_.Reserve(vertexCount, reserveFaces, reserveFaces * 4);
  }

  // A slot of -1 means the point has not been added to this half yet; later uses return the same
  // index, which is what joins neighbouring faces. Reference -1 is crossing 0 and -3 is crossing
  // 2. The crossing table grows here because new crossings keep appearing while faces are being
  // walked.
  std::uint32_t Index(PointRef ref, const std::vector<Vec3>& vertices, const std::vector<Crossing>& crossings) {
    if (ref >= 0) {
      auto& slot = original_[static_cast<size_t>(ref)];
      if (slot < 0) slot = mesh_.AddVertex(vertices[static_cast<size_t>(ref)]);
      return static_cast<std::uint32_t>(slot);
    }
    const auto k = static_cast<size_t>(-1 - ref);
    if (crossing_.size() < crossings.size()) crossing_.resize(crossings.size(), -1);
    auto& slot = crossing_[k];
    if (slot < 0) slot = mesh_.AddVertex(crossings[k].point);
    return static_cast<std::uint32_t>(slot);
  }

  void AddPolygon(const std::vector<PointRef>& polygon, const std::vector<Vec3>& vertices,
                  const std::vector<Crossing>& crossings) {
    // A face that touches this side only at a corner or along one edge leaves one or two points.
    // Returning before Index keeps those points from being added as vertices on its behalf.
    if (polygon.size() < 3) return;
    ids_.clear();
    for (auto ref : polygon) {
      const auto id = Index(ref, vertices, crossings);
      if (ids_.empty() || ids_.back() != id) ids_.push_back(id);
    }
    while (ids_.size() > 1 && ids_.front() == ids_.back()) ids_.pop_back();
    if (ids_.size() >= 3) mesh_.AddFace(ids_);
  }

  ConvexMesh Take() { return std::move(mesh_); }

 private:
  ConvexMesh mesh_;
  std::vector<std::int64_t> original_;
  std::vector<std::int64_t> crossing_;
  std::vector<std::uint32_t> ids_;
};

}  // namespace

ConvexSplit ConvexSplit::Split(const ConvexMesh& mesh, const Plane& plane) {
  ConvexSplit out;
  if (!plane.IsValid()) {
    out.outcome = SplitOutcome::InvalidPlane;
    return out;
  }
  if (!mesh.IsValid()) {
    out.outcome = SplitOutcome::InvalidMesh;
    return out;
  }

  const auto& vertices = mesh.Vertices();
  const size_t n = vertices.size();
  const Vec3 extents = mesh.BoundsExtents();
  // The tolerance never drops below 1e-5 and grows with the largest half extent: at 200 it is
  // 0.002.
  const float eps = 1e-5f * std::max(1.0f, std::max(extents.x, std::max(extents.y, extents.z)));

  std::vector<float> dist(n);
  std::vector<int> side(n);
  bool anyPositive = false;
  bool anyNegative = false;
  for (size_t i = 0; i < n; ++i) {
    dist[i] = plane.SignedDistance(vertices[i]);
    side[i] = dist[i] > eps ? 1 : (dist[i] < -eps ? -1 : 0);
    anyPositive = anyPositive || side[i] > 0;
    anyNegative = anyNegative || side[i] < 0;
  }
  // This test comes first, so a mesh with every vertex within tolerance reports AllPositive. Past
  // both tests there is at least one vertex strictly on each side.
  if (!anyNegative) {
    out.outcome = SplitOutcome::AllPositive;
    return out;
  }
  if (!anyPositive) {
    out.outcome = SplitOutcome::AllNegative;
    return out;
  }

  std::vector<Crossing> crossings;
  auto crossingOf = [&](std::uint32_t a, std::uint32_t b) -> PointRef {
    const auto lo = std::min(a, b);
    const auto hi = std::max(a, b);
    for (size_t k = 0; k < crossings.size(); ++k) {
      if (crossings[k].a == lo && crossings[k].b == hi) return -1 - static_cast<PointRef>(k);
    }
    // Interpolate from the lower index so both faces sharing the edge get the very same point.
    const float t = dist[lo] / (dist[lo] - dist[hi]);
    // Distances 1 and -3 give t = 1 / 4, a quarter of the way from lo to hi. The divisor cannot be
    // zero, since callers ask only for edges whose ends have opposite sides.
    crossings.push_back({lo, hi, vertices[lo] + (vertices[hi] - vertices[lo]) * t});
    // The size already counts the new entry, so the first crossing returns -1, matching index 0 in
    // the search above.
    return -static_cast<PointRef>(crossings.size());
  };

  const size_t faces = mesh.FaceCount();
  HalfBuilder positive(n, faces + 1);
  HalfBuilder negative(n, faces + 1);
  std::vector<PointRef> above;
  std::vector<PointRef> below;
  for (size_t f = 0; f < faces; ++f) {
    const auto ids = mesh.Face(f);
    above.clear();
    below.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
      const auto a = ids[i];
      const auto b = ids[(i + 1) % ids.size()];
      if (side[a] >= 0) above.push_back(a);
      if (side[a] <= 0) below.push_back(a);
      // An edge ending on the plane gives a product of 0 and needs no crossing, as that vertex
      // already went to both lists. A triangle with sides 1, 1, -1 yields four points above and
      // three below.
      if (side[a] * side[b] < 0) {
        const PointRef c = crossingOf(a, b);
        above.push_back(c);
        below.push_back(c);
      }
    }
    // A face lying in the plane belongs to neither half: the caps take its place.
    const bool flat = std::all_of(ids.begin(), ids.end(), [&](std::uint32_t id) { return side[id] == 0; });
    if (flat) continue;
    positive.AddPolygon(above, vertices, crossings);
    negative.AddPolygon(below, vertices, crossings);
  }

  // The cap: every point on the plane, ordered around the section. Seen from the positive side the
  // ascending angle runs counter-clockwise, which is outward for the negative half.
  std::vector<PointRef> cap;
  for (size_t i = 0; i < n; ++i) {
    if (side[i] == 0) cap.push_back(static_cast<PointRef>(i));
  }
  for (size_t k = 0; k < crossings.size(); ++k) cap.push_back(-1 - static_cast<PointRef>(k));
  auto position = [&](PointRef ref) {
    return ref >= 0 ? vertices[static_cast<size_t>(ref)] : crossings[static_cast<size_t>(-1 - ref)].point;
  };
  Vec3 centre{0.0f};
  for (auto ref : cap) centre += position(ref);
  centre /= static_cast<float>(std::max<size_t>(cap.size(), 1));
  const Vec3 normal = plane.Normal();
  // The helper axis must not be nearly parallel to the normal, or the cross product would shrink
  // towards zero and could not be normalised.
  const Vec3 helper = std::abs(normal.x) < 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
  const Vec3 u = glm::normalize(glm::cross(helper, normal));
  const Vec3 w = glm::cross(normal, u);
  std::vector<std::pair<float, PointRef>> keyed;
  keyed.reserve(cap.size());
  for (auto ref : cap) {
    const Vec3 d = position(ref) - centre;
    keyed.emplace_back(std::atan2(glm::dot(d, w), glm::dot(d, u)), ref);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  cap.clear();
  for (const auto& [angle, ref] : keyed) cap.push_back(ref);

  negative.AddPolygon(cap, vertices, crossings);
  // The same loop walked backwards faces against the plane normal, which is outward for the
  // positive half.
  std::reverse(cap.begin(), cap.end());
  positive.AddPolygon(cap, vertices, crossings);

  out.positive = positive.Take();
  out.negative = negative.Take();
  out.outcome = SplitOutcome::Cut;
  return out;
}

}  // namespace engine
