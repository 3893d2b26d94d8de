/*
 * Builds the simple shapes as CPU meshes: a box, sphere and cylinder one unit across and centred
 * on the origin, a flat unit square, and convex solids given as face lists. Triangles of the four
 * fixed shapes run counter-clockwise seen from outside, or from above for the square. Vertices are
 * repeated wherever neighbouring faces need different normals.
 */
#include "frontend/render/PrimitiveMeshes.h"

#include <cmath>

namespace frontend {

namespace {
constexpr float kPi = 3.14159265358979f;
}

MeshData MakeBox() {
  MeshData m;
  const engine::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const engine::Vec3& n : normals) {
    // Two axes across the face, chosen so that the corners run counter-clockwise seen from outside.
    const engine::Vec3 u = std::fabs(n.y) > 0.5f ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
    // For the +X face, u is +Y and v is +Z, and cross(u, v) gives +X again.
    const engine::Vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      MeshVertex vert;
      // The first corner of the +X face is 0.5 * (1, -1, -1), so the box spans -0.5 to 0.5. Six
      // faces with four corners each make 24 vertices.
      vert.position = 0.5f * (n + c[0] * u + c[1] * v);
      vert.normal = n;
      m.vertices.push_back(vert);
    }
    const bool ccw = glm::dot(glm::cross(u, v), n) > 0.0f;
    if (ccw) {
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
      m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
  }
  return m;
}

// Both counts are divisors and must be above zero.
MeshData MakeSphere(int rings, int segments) {
  MeshData m;
  // Rows run from the top pole to the bottom one, both included. Each row repeats its first point
  // at the end to close the seam, so 8 rings and 12 segments give 9 * 13 = 117 vertices.
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const engine::Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      MeshVertex v;
      v.position = 0.5f * n;
      v.normal = n;
      m.vertices.push_back(v);
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // `a` lies on the upper row and `b` straight below it. At a pole one row shrinks to a point,
      // so one of the two triangles there has no area.
      const std::uint32_t a = r * row + s, b = a + row;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return m;
}

MeshData MakeCylinder(int segments) {
  MeshData m;
  const auto n = static_cast<std::uint32_t>(segments);
  for (std::uint32_t i = 0; i <= n; ++i) {
    const float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const engine::Vec3 dir(std::cos(theta), 0.0f, std::sin(theta));
    // The bottom point comes first, so even indices are at the bottom and odd ones at the top; the
    // side loop below relies on this.
    for (float y : {-0.5f, 0.5f}) {
      MeshVertex v;
      v.position = 0.5f * dir + engine::Vec3(0.0f, y, 0.0f);
      v.normal = dir;
      m.vertices.push_back(v);
    }
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t a = 2 * i, b = a + 2;
    m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
  }
  // The caps get their own rims because their normals point along the axis, while those of the
  // side point outwards.
  for (float y : {-0.5f, 0.5f}) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    MeshVertex c;
    c.position = engine::Vec3(0.0f, y, 0.0f);
    c.normal = engine::Vec3(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
    m.vertices.push_back(c);
    // Rim point i is stored at centre + 1 + i, and the last one repeats the first so that the fan
    // closes without a wrap.
    for (std::uint32_t i = 0; i <= n; ++i) {
      const float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      MeshVertex v = c;
      v.position = engine::Vec3(0.5f * std::cos(theta), y, 0.5f * std::sin(theta));
      m.vertices.push_back(v);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      // The two caps face opposite ways, so the rim order is reversed between them.
      if (y > 0) {
        m.indices.insert(m.indices.end(), {centre, centre + 2 + i, centre + 1 + i});
      } else {
        m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
      }
    }
  }
  return m;
}

MeshData MakeGroundQuad() {
  MeshData m;
  const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  for (const auto& c : corners) {
    MeshVertex v;
    v.position = engine::Vec3(c[0], 0.0f, c[1]);
    // The normal stays at MeshVertex's default, straight up, which matches the winding.
    m.vertices.push_back(v);
  }
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

void AppendConvex(MeshData& out, std::span<const engine::Vec3> vertices, std::span<const std::uint32_t> indices,
                  std::span<const std::uint32_t> faceOffsets, const engine::Mat4& transform,
                  const engine::Vec4& color) {
  // The offsets hold one entry more than there are faces: {0, 4, 8} describes two faces of four
  // corners.
  for (size_t f = 0; f + 1 < faceOffsets.size(); ++f) {
    const std::uint32_t begin = faceOffsets[f], end = faceOffsets[f + 1];
    if (end - begin < 3 || end > indices.size()) continue;
    engine::Vec3 p[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t vi = indices[begin + static_cast<std::uint32_t>(k)];
      // A bad vertex index ends the whole call, and faces already added stay in `out`.
      if (vi >= vertices.size()) return;
      p[k] = engine::Vec3(transform * engine::Vec4(vertices[vi], 1.0f));
    }
    // Taken from points that are already transformed, so no separate normal matrix is needed. The
    // first three corners stand for the whole face, which must be flat.
    engine::Vec3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
    normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : engine::Vec3(0.0f, 1.0f, 0.0f);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t vi = indices[i];
      if (vi >= vertices.size()) return;
      MeshVertex v;
      v.position = engine::Vec3(transform * engine::Vec4(vertices[vi], 1.0f));
      v.normal = normal;
      v.color = color;
      out.vertices.push_back(v);
    }
    // A fan around the first corner, which relies on the face being convex: five corners give
    // (0,1,2), (0,2,3) and (0,3,4).
    for (std::uint32_t i = 1; i + 1 < end - begin; ++i)
      out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
  }
}

}  // namespace frontend
