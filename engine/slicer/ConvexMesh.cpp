/*
 * Builds convex solids as a vertex list plus faces given as runs of vertex indices, and measures,
 * checks and transforms them. Faces wind counter-clockwise seen from outside, and the sign of
 * Volume, the direction of FaceNormal and the edge matching in IsClosed all rest on that. The
 * builders return an empty mesh for input they can't use. FromPoints relies on PolygonCorners to
 * give neighbouring faces exactly the same edges.
 */
#include "engine/slicer/ConvexMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Keeps the corners of the convex polygon that points lying in one plane make, counter-clockwise as
// seen from the side `normal` points into. Points inside it or on its edges are dropped: a hull face
// with such a point would not share its edges exactly with its neighbours.
void PolygonCorners(std::vector<std::uint32_t>& ids, const std::vector<Vec3>& points, const Vec3& normal, float eps) {
  // Crossing the normal with an axis nearly parallel to it would give a vector too short to
  // normalise well, so y is used when the normal is close to x.
  const Vec3 helper = std::abs(normal.x) < 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
  const Vec3 u = glm::normalize(glm::cross(helper, normal));
  // u, w and normal form a right-handed set, so counter-clockwise in the flat coordinates is
  // counter-clockwise seen from the normal's side.
  const Vec3 w = glm::cross(normal, u);
  struct Flat {
    float x, y;
    std::uint32_t id;
  };
  std::vector<Flat> flat;
  flat.reserve(ids.size());
  for (auto id : ids) flat.push_back({glm::dot(points[id], u), glm::dot(points[id], w), id});
  // The chain below needs the points ordered by x, with ties by y.
  std::sort(flat.begin(), flat.end(),
            [](const Flat& a, const Flat& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Twice the signed area of the triangle o, a, b, positive for a left turn: (0,0), (1,0), (1,1)
  // gives 1.
  auto turn = [](const Flat& o, const Flat& a, const Flat& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // Monotone chain; a turn no larger than the tolerance counts as straight and drops the middle point.
  const float straight = eps * eps;
  std::vector<Flat> hull(2 * flat.size());
  size_t k = 0;
  for (size_t i = 0; i < flat.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], flat[i]) <= straight) --k;
    hull[k++] = flat[i];
  }
  // The first pass built the lower chain; this one walks back along the upper. Starting lower at k
  // + 1 keeps it from popping points of the finished lower chain.
  for (size_t i = flat.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], flat[i]) <= straight) --k;
    hull[k++] = flat[i];
  }
  ids.clear();
  // The second pass ends on the starting point, so the last entry repeats the first and is left
  // out.
  for (size_t i = 0; i + 1 < k; ++i) ids.push_back(hull[i].id);
}

}  // namespace

// h holds half sizes and c the centre. With h = (1, 2, 3) and c at the origin, vertex 5 (binary
// 101) is (1, -2, 3).
ConvexMesh ConvexMesh::Box(const Vec3& h, const Vec3& c) {
  ConvexMesh m;
  if (!Finite(h) || !Finite(c) || h.x <= 0.0f || h.y <= 0.0f || h.z <= 0.0f) return m;
  m.Reserve(8, 6, 24);
  for (int i = 0; i < 8; ++i) {
    m.AddVertex(c + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  }
  // Vertex i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
  m.AddFace({0, 4, 6, 2});  // -x
  m.AddFace({1, 3, 7, 5});  // +x
  m.AddFace({0, 1, 5, 4});  // -y
  m.AddFace({2, 6, 7, 3});  // +y
  m.AddFace({0, 2, 3, 1});  // -z
  m.AddFace({4, 5, 7, 6});  // +z
  return m;
}

ConvexMesh ConvexMesh::Prism(int sides, float radius, float halfHeight) {
  ConvexMesh m;
  // The negated comparisons also turn away NaN, which a plain radius <= 0 would let through.
  if (sides < 3 || !(radius > 0.0f) || !(halfHeight > 0.0f) || !std::isfinite(radius) || !std::isfinite(halfHeight))
    return m;
  const auto n = static_cast<std::uint32_t>(sides);
  // The two rings take n indices each and the n side quads four each, 6n in all.
  m.Reserve(2 * n, n + 2, 6 * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    const float x = radius * std::cos(a);
    const float z = radius * std::sin(a);
    m.AddVertex({x, -halfHeight, z});  // 2i
    m.AddVertex({x, halfHeight, z});   // 2i + 1
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    // The remainder joins the last side back to the first pair of vertices instead of duplicating
    // them.
    const std::uint32_t j = (i + 1) % n;
    m.AddFace({2 * i, 2 * i + 1, 2 * j + 1, 2 * j});
  }
  std::vector<std::uint32_t> ring(n);
  for (std::uint32_t i = 0; i < n; ++i) ring[i] = 2 * i;
  m.AddFace(ring);  // bottom, outward -y: the angle grows clockwise seen from below
  // Runs the other way round from the bottom so that the top faces +y: three sides give 5, 3, 1.
  for (std::uint32_t i = 0; i < n; ++i) ring[i] = 2 * (n - 1 - i) + 1;
  m.AddFace(ring);  // top
  return m;
}

// Tries the plane through every three points and keeps those with all points on one side. The work
// can grow with the fourth power of the point count, which is why the input is limited.
ConvexMesh ConvexMesh::FromPoints(std::span<const Vec3> input) {
  ConvexMesh m;
  if (input.size() < 4 || input.size() > kMaxHullPoints) return m;
  for (const auto& p : input) {
    if (!Finite(p)) return m;
  }
  Vec3 lo = input[0];
  Vec3 hi = input[0];
  for (const auto& p : input) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float size = glm::length(hi - lo);
  if (!(size > 0.0f)) return m;
  // The tolerance grows with the cloud but not below 1e-5: points spanning 10 units get 1e-4.
  const float eps = 1e-5f * std::max(1.0f, size);

  std::vector<Vec3> pts;
  for (const auto& p : input) {
    // Near-duplicates are merged first, or two copies of a corner could end up in different faces
    // and leave edges that don't match.
    const bool seen = std::any_of(pts.begin(), pts.end(), [&](const Vec3& q) { return glm::length(p - q) <= eps; });
    if (!seen) pts.push_back(p);
  }
  const size_t n = pts.size();
  if (n < 4) return m;

  struct HullFace {
    Vec3 normal;
    float distance;
    std::vector<std::uint32_t> ids;
  };
  std::vector<HullFace> faces;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      for (size_t k = j + 1; k < n; ++k) {
        Vec3 normal = glm::cross(pts[j] - pts[i], pts[k] - pts[i]);
        const float len = glm::length(normal);
        // The length is twice the triangle's area; three points nearly in a line define no usable
        // plane.
        if (!(len > eps * eps)) continue;
        normal /= len;
        float distance = glm::dot(normal, pts[i]);
        bool above = false;
        bool below = false;
        for (size_t q = 0; q < n && !(above && below); ++q) {
          const float d = glm::dot(normal, pts[q]) - distance;
          above = above || d > eps;
          below = below || d < -eps;
        }
        // Points on both sides mean the plane cuts through the solid and is no face.
        if (above && below) continue;
        if (above) {
          // Normal and distance are negated together, which keeps the same plane but leaves all
          // points on or behind it, so the normal points outward.
          normal = -normal;
          distance = -distance;
        }
        // A face with more than three points is found once per triple, four times for the side of
        // a cube; the first find is kept.
        const bool known = std::any_of(faces.begin(), faces.end(), [&](const HullFace& f) {
          return glm::dot(f.normal, normal) > 1.0f - 1e-6f && std::abs(f.distance - distance) <= eps;
        });
        if (known) continue;
        HullFace face{normal, distance, {}};
        for (size_t q = 0; q < n; ++q) {
          if (std::abs(glm::dot(normal, pts[q]) - distance) <= eps) face.ids.push_back(static_cast<std::uint32_t>(q));
        }
        PolygonCorners(face.ids, pts, normal, eps);
        if (face.ids.size() >= 3) faces.push_back(std::move(face));
      }
    }
  }
  // Points all in one plane yield at most two faces, one facing each way, and end here.
  if (faces.size() < 4) return m;

  std::vector<std::int64_t> remap(n, -1);
  std::vector<std::uint32_t> ids;
  for (const auto& f : faces) {
    ids.clear();
    for (auto id : f.ids) {
      // A vertex is added when a face first uses it and shared afterwards. Points inside the hull
      // are used by no face and stay out of the mesh.
      if (remap[id] < 0) remap[id] = m.AddVertex(pts[id]);
      ids.push_back(static_cast<std::uint32_t>(remap[id]));
    }
    m.AddFace(ids);
  }
  return m;
}

std::uint32_t ConvexMesh::AddVertex(const Vec3& v) {
  vertices_.push_back(v);
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void ConvexMesh::AddFace(std::span<const std::uint32_t> ids) {
  // The leading 0 lets face f run from offsets_[f] to offsets_[f + 1]; two quads give 0, 4, 8.
  if (offsets_.empty()) offsets_.push_back(0);
  indices_.insert(indices_.end(), ids.begin(), ids.end());
  offsets_.push_back(static_cast<std::uint32_t>(indices_.size()));
}

void ConvexMesh::Clear() {
  vertices_.clear();
  indices_.clear();
  offsets_.clear();
}

void ConvexMesh::Reserve(size_t vertices, size_t faces, size_t indices) {
  vertices_.reserve(vertices);
  offsets_.reserve(faces + 1);
  indices_.reserve(indices);
}

std::span<const std::uint32_t> ConvexMesh::Face(size_t face) const {
  if (face >= FaceCount()) return {};
  return std::span<const std::uint32_t>(indices_.data() + offsets_[face], offsets_[face + 1] - offsets_[face]);
}

bool ConvexMesh::IsValid() const {
  if (vertices_.size() < 4 || FaceCount() < 4) return false;
  for (const auto& v : vertices_) {
    if (!Finite(v)) return false;
  }
  for (size_t f = 0; f < FaceCount(); ++f) {
    const auto ids = Face(f);
    if (ids.size() < 3) return false;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] >= vertices_.size()) return false;
      // The remainder also compares the last corner with the first; equal neighbours would make an
      // edge of no length.
      if (ids[i] == ids[(i + 1) % ids.size()]) return false;
    }
  }
  return true;
}

bool ConvexMesh::IsClosed() const {
  if (!IsValid()) return false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  edges.reserve(indices_.size());
  for (size_t f = 0; f < FaceCount(); ++f) {
    const auto ids = Face(f);
    for (size_t i = 0; i < ids.size(); ++i) edges.emplace_back(ids[i], ids[(i + 1) % ids.size()]);
  }
  std::sort(edges.begin(), edges.end());
  // The same directed edge twice means that two faces wind against each other or that too many
  // faces meet there.
  if (std::adjacent_find(edges.begin(), edges.end()) != edges.end()) return false;
  // Each edge must be run the other way by a neighbour: in Box, 0 to 4 on the -x face is matched
  // by 4 to 0 on the -y face.
  return std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
    return std::binary_search(edges.begin(), edges.end(), std::make_pair(e.second, e.first));
  });
}

namespace {

// Splits every face into a fan of triangles and calls fn(a, b, c) with the corners relative to `ref`:
// each triangle and `ref` span a tetrahedron whose signed volume is dot(a, cross(b, c)) / 6.
template <class Fn>
void ForEachTetrahedron(const ConvexMesh& mesh, const Vec3& ref, Fn&& fn) {
  const auto& vertices = mesh.Vertices();
  for (size_t f = 0; f < mesh.FaceCount(); ++f) {
    const auto ids = mesh.Face(f);
    if (ids.size() < 3) continue;
    const Vec3 a = vertices[ids[0]] - ref;
    // A quad gives the triangles 0, 1, 2 and 0, 2, 3, and a face of n corners gives n - 2.
    for (size_t i = 1; i + 1 < ids.size(); ++i) fn(a, vertices[ids[i]] - ref, vertices[ids[i + 1]] - ref);
  }
}

}  // namespace

float ConvexMesh::Volume() const {
  if (vertices_.empty()) return 0.0f;
  double sum = 0.0;
  // Measuring from a vertex of the mesh keeps the products small when it lies far from the origin.
  // The result is negative for a mesh wound inside out.
  ForEachTetrahedron(*this, vertices_[0],
                     [&](const Vec3& a, const Vec3& b, const Vec3& c) { sum += glm::dot(a, glm::cross(b, c)); });
  return static_cast<float>(sum / 6.0);
}

Vec3 ConvexMesh::Centroid() const {
  if (vertices_.empty()) return Vec3{0.0f};
  const Vec3 ref = vertices_[0];
  double total = 0.0;
  glm::dvec3 moment{0.0};
  ForEachTetrahedron(*this, ref, [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    const double v = glm::dot(a, glm::cross(b, c));
    total += v;
    // A tetrahedron's centroid relative to ref is (a + b + c) / 4, as ref itself counts as zero. v
    // is six times the volume, but so is total, and the factor cancels in the division.
    moment += glm::dvec3(a + b + c) * (v / 4.0);
  });
  // A flat mesh has no volume to divide by, so the middle of its bounds stands in.
  if (std::abs(total) <= 1e-20) return BoundsCentre();
  return ref + Vec3(moment / total);
}

std::pair<Vec3, Vec3> ConvexMesh::Bounds() const {
  if (vertices_.empty()) return {Vec3{0.0f}, Vec3{0.0f}};
  Vec3 lo = vertices_[0];
  Vec3 hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return {lo, hi};
}

Vec3 ConvexMesh::BoundsCentre() const {
  const auto [lo, hi] = Bounds();
  return (lo + hi) * 0.5f;
}

Vec3 ConvexMesh::BoundsExtents() const {
  const auto [lo, hi] = Bounds();
  return (hi - lo) * 0.5f;
}

// Summing the cross products around the loop gives the normal times twice the area, so corners in
// a line do no harm. A unit square in the xy plane sums to (0, 0, 2) and yields +z.
Vec3 ConvexMesh::FaceNormal(size_t face) const {
  const auto ids = Face(face);
  if (ids.size() < 3) return Vec3{0.0f};
  Vec3 sum{0.0f};
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] >= vertices_.size() || ids[(i + 1) % ids.size()] >= vertices_.size()) return Vec3{0.0f};
    sum += glm::cross(vertices_[ids[i]], vertices_[ids[(i + 1) % ids.size()]]);
  }
  const float len = glm::length(sum);
  return len > 0.0f ? sum / len : Vec3{0.0f};
}

ConvexMesh ConvexMesh::Transformed(const Mat4& mat) const {
  ConvexMesh out;
  out.vertices_.reserve(vertices_.size());
  for (const auto& v : vertices_) out.vertices_.push_back(Vec3(mat * Vec4(v, 1.0f)));
  out.offsets_ = offsets_;
  out.indices_ = indices_;
  // A mirroring matrix, such as a scale of -1 on x, turns the winding inside out; reversing each
  // face's run restores it, and the offsets stay as they are.
  if (glm::determinant(glm::mat3(mat)) < 0.0f) {
    for (size_t f = 0; f < FaceCount(); ++f) {
      std::reverse(out.indices_.begin() + offsets_[f], out.indices_.begin() + offsets_[f + 1]);
    }
  }
  return out;
}

}  // namespace engine
