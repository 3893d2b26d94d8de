#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/gl/GpuMesh.h"

namespace frontend {

// The models of content/meshes/ on the GPU, by mesh name ("figure/head" is
// content/meshes/figure/head.glb, or .gltf), loaded the first time a name is asked for. A name with
// no file, or whose file is broken, answers nullptr from then on; it is logged once, as a warning that
// says why, and its object is drawn with its colliders.
class MeshLibrary {
 public:
  explicit MeshLibrary(std::string folder) : folder_(std::move(folder)) {}

  // Index of the mesh for `name`, or -1. The index stays valid for the library's life.
  int Resolve(const std::string& name);
  GpuMesh& Mesh(int index) { return *meshes_[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(meshes_.size()); }
  // Adds a mesh made in code (the collider shapes); answers its index.
  int Add(const MeshData& data);

 private:
  std::string folder_;
  std::unordered_map<std::string, int> byName_;
  std::vector<std::unique_ptr<GpuMesh>> meshes_;
};

}  // namespace frontend
