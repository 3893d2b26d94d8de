/*
 * Turns a glTF file into one MeshData with all node transforms already applied. LoadGltfMesh
 * parses the file with tinygltf and starts a Reader at the root nodes; the Reader descends the
 * tree multiplying matrices, and builds each triangle primitive as a separate part before
 * appending it in world placement. ReadFloats and ReadIndex check each element against its buffer
 * before reading it. The first failure ends the load with a reason, and the caller's mesh is
 * replaced only after full success.
 */
#include "frontend/render/GltfMeshLoader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace frontend {

namespace {

// Reads element `i` of an accessor as up to four floats; false when the data is out of range.
bool ReadFloats(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, float* out, int wanted) {
  // An accessor without a buffer view has a negative index here and is refused.
  if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) return false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
  const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type));
  const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
  if (components <= 0 || componentSize <= 0) return false;
  // A byteStride of zero means tightly packed elements: three floats are 12 bytes apart.
  // Interleaved data gives its own stride.
  const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(components * componentSize);
  // With a view offset of 96, an accessor offset of 0 and stride 12, element 2 starts at byte 120.
  const size_t at = view.byteOffset + acc.byteOffset + i * stride;
  if (at + static_cast<size_t>(components * componentSize) > data.size()) return false;
  for (int c = 0; c < wanted; ++c) {
    if (c >= components) {
      // Components that the file lacks become 1, so an RGB colour read as four floats is opaque.
      out[c] = 1.0f;
      continue;
    }
    const unsigned char* p = data.data() + at + static_cast<size_t>(c * componentSize);
    switch (acc.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        // Copied bytewise because the address need not be aligned for a float.
        std::memcpy(&out[c], p, 4);
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        // Integer components are taken as normalised: 255 becomes 1.0, as 65535 does for the
        // 16-bit case below.
        out[c] = static_cast<float>(*p) / 255.0f;
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        out[c] = static_cast<float>(s) / 65535.0f;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// Reads element `i` of an index accessor, widened to 32 bits. It is false for an element outside
// its buffer or a component type other than the three unsigned ones.
bool ReadIndex(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i, std::uint32_t& out) {
  if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size())) return false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
  const auto& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc.componentType));
  const size_t at =
      view.byteOffset + acc.byteOffset + i * (view.byteStride ? view.byteStride : static_cast<size_t>(size));
  // The size is tested first, so an offset computed from an unknown component type is never used.
  if (size <= 0 || at + static_cast<size_t>(size) > data.size()) return false;
  const unsigned char* p = data.data() + at;
  switch (acc.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      out = *p;
      return true;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t s;
      std::memcpy(&s, p, 2);
      out = s;
      return true;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      std::memcpy(&out, p, 4);
      return true;
    default:
      return false;
  }
}

engine::Mat4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    engine::Mat4 m;
    // glTF stores matrices column by column, as GLM does in memory, so the values are copied in
    // order.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    return m;
  }
  // The product is translation * rotation * scale, so a point is scaled first and moved last.
  // Parts that the node leaves out count as identity.
  engine::Mat4 m(1.0f);
  if (node.translation.size() == 3) {
    m = glm::translate(m, engine::Vec3(node.translation[0], node.translation[1], node.translation[2]));
  }
  if (node.rotation.size() == 4) {
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
    m *= glm::mat4_cast(engine::Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                     static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  }
  if (node.scale.size() == 3) m = glm::scale(m, engine::Vec3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

// Holds only references, so the model and the output mesh must outlive it. Parts are appended as
// the walk goes, so after a failure the output holds the parts read before it.
class Reader {
 public:
  Reader(const tinygltf::Model& model, MeshData& out) : model_(model), out_(out) {}

  bool Node(int index, const engine::Mat4& parent, int depth, std::string* why) {
    // The depth limit also ends a cycle, such as a node that lists itself as a child. `why` is
    // written without a null test, so callers must pass a string.
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()) || depth > 64) {
      *why = "a node reference is out of range";
      return false;
    }
    const tinygltf::Node& node = model_.nodes[static_cast<size_t>(index)];
    const engine::Mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model_.meshes.size())) {
        *why = "a mesh reference is out of range";
        return false;
      }
      for (const auto& prim : model_.meshes[static_cast<size_t>(node.mesh)].primitives) {
        if (!Primitive(prim, world, why)) return false;
      }
    }
    for (int child : node.children) {
      if (!Node(child, world, depth + 1, why)) return false;
    }
    return true;
  }

 private:
  // Null means absent or out of range. The caller decides what that costs: it is an error for
  // POSITION, while normals and colours are optional.
  const tinygltf::Accessor* Attribute(const tinygltf::Primitive& prim, const char* name) const {
    auto it = prim.attributes.find(name);
    if (it == prim.attributes.end() || it->second < 0 || it->second >= static_cast<int>(model_.accessors.size())) {
      return nullptr;
    }
    return &model_.accessors[static_cast<size_t>(it->second)];
  }

  bool Primitive(const tinygltf::Primitive& prim, const engine::Mat4& world, std::string* why) {
    // True here passes over the primitive without failing the model. A mode of -1 is taken as
    // triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines are not drawn
    const tinygltf::Accessor* pos = Attribute(prim, "POSITION");
    if (!pos) {
      *why = "a primitive has no POSITION";
      return false;
    }
    const tinygltf::Accessor* nor = Attribute(prim, "NORMAL");
    const tinygltf::Accessor* col = Attribute(prim, "COLOR_0");
    engine::Vec4 base(1.0f);
    if (prim.material >= 0 && prim.material < static_cast<int>(model_.materials.size())) {
      const auto& f = model_.materials[static_cast<size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) base = engine::Vec4(f[0], f[1], f[2], f[3]);
    }
    MeshData part;
    part.vertices.resize(pos->count);
    for (size_t i = 0; i < pos->count; ++i) {
      MeshVertex& v = part.vertices[i];
      float p[4];
      if (!ReadFloats(model_, *pos, i, p, 3)) {
        *why = "POSITION data runs past its buffer";
        return false;
      }
      v.position = engine::Vec3(p[0], p[1], p[2]);
      if (nor) {
        // A normal is needed for every position, so a different count fails the load.
        if (!ReadFloats(model_, *nor, i, p, 3) || nor->count != pos->count) {
          *why = "NORMAL data does not match POSITION";
          return false;
        }
        v.normal = engine::Vec3(p[0], p[1], p[2]);
      }
      v.color = base;
      // Colours are treated more leniently than normals: a wrong count or an unreadable element
      // leaves the material's base colour.
      if (col && col->count == pos->count && ReadFloats(model_, *col, i, p, 4)) {
        v.color *= engine::Vec4(p[0], p[1], p[2], col->type == TINYGLTF_TYPE_VEC4 ? p[3] : 1.0f);
      }
    }
    if (prim.indices >= 0) {
      if (prim.indices >= static_cast<int>(model_.accessors.size())) {
        *why = "an index accessor is out of range";
        return false;
      }
      const tinygltf::Accessor& acc = model_.accessors[static_cast<size_t>(prim.indices)];
      part.indices.resize(acc.count);
      for (size_t i = 0; i < acc.count; ++i) {
        // Flatten and Append use the indices unchecked, so each one is tested against the vertex
        // count here.
        if (!ReadIndex(model_, acc, i, part.indices[i]) || part.indices[i] >= pos->count) {
          *why = "an index is out of range";
          return false;
        }
      }
    } else {
      // Without an index list the vertices are taken in file order, three to a triangle.
      for (std::uint32_t i = 0; i < pos->count; ++i) part.indices.push_back(i);
    }
    // Drops an incomplete last triangle: 7 indices become 6.
    part.indices.resize(part.indices.size() / 3 * 3);
    // Done before Append, so the new face normals are turned by the node's matrix like any others.
    if (!nor) Flatten(part);
    out_.Append(part, world);
    return true;
  }

  // Without normals every triangle gets its own three corners and its face's normal.
  static void Flatten(MeshData& part) {
    // A shared vertex can hold only one normal, so corners are copied: a square of 4 vertices and
    // 6 indices becomes 6 vertices and 6 indices.
    MeshData flat;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
      MeshVertex a = part.vertices[part.indices[i]], b = part.vertices[part.indices[i + 1]],
                 c = part.vertices[part.indices[i + 2]];
      engine::Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle without area has a zero cross product, which cannot be normalised; it gets an
      // upward normal instead.
      n = glm::length(n) > 0.0f ? glm::normalize(n) : engine::Vec3(0.0f, 1.0f, 0.0f);
      a.normal = b.normal = c.normal = n;
      const auto base = static_cast<std::uint32_t>(flat.vertices.size());
      flat.vertices.insert(flat.vertices.end(), {a, b, c});
      flat.indices.insert(flat.indices.end(), {base, base + 1, base + 2});
    }
    part = std::move(flat);
  }

  const tinygltf::Model& model_;
  MeshData& out_;
};

}  // namespace

bool LoadGltfMesh(const std::string& path, MeshData& out, std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  // The comparison is case-sensitive, and a path without this ending is parsed as text glTF.
  const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
  const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                         : loader.LoadASCIIFromFile(&model, &err, &warn, path);
  if (!ok) {
    if (error) *error = path + ": " + (err.empty() ? std::string("not a glTF 2.0 model") : err);
    return false;
  }
  // Filled in place of `out`, which therefore keeps its old content when the load fails.
  MeshData mesh;
  std::string why;
  Reader reader(model, mesh);
  bool read = true;
  if (!model.scenes.empty()) {
    // A default scene that is unset or out of range falls back to the first one.
    const size_t scene = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                             ? static_cast<size_t>(model.defaultScene)
                             : 0;
    // Once a node fails, the short circuit skips the rest, so `why` keeps the first reason.
    for (int node : model.scenes[scene].nodes) read = read && reader.Node(node, engine::Mat4(1.0f), 0, &why);
  } else {
    for (size_t i = 0; i < model.nodes.size() && read; ++i)
      read = reader.Node(static_cast<int>(i), engine::Mat4(1.0f), 0, &why);
  }
  if (!read) {
    if (error) *error = path + ": " + why;
    return false;
  }
  // Reached when the file parses but yields no triangles, for instance when it holds only points
  // or lines.
  if (mesh.Empty()) {
    if (error) *error = path + ": the model has no triangles";
    return false;
  }
  out = std::move(mesh);
  return true;
}

}  // namespace frontend
