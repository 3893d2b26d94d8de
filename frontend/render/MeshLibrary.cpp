/*
 * Gives meshes integer indices and loads model files on first request. Resolve looks for a file
 * under the folder, reads it and hands the data to Add, which uploads it; success and failure are
 * both remembered by name.
 */
#include "frontend/render/MeshLibrary.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "frontend/render/GltfMeshLoader.h"

namespace frontend {

int MeshLibrary::Add(const MeshData& data) {
  auto mesh = std::make_unique<GpuMesh>();
  mesh->Upload(data);
  // Meshes are only added at the end and held by pointer, so indices keep their meaning and a
  // GpuMesh reference survives growth of the vector.
  meshes_.push_back(std::move(mesh));
  return static_cast<int>(meshes_.size()) - 1;
}

int MeshLibrary::Resolve(const std::string& name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  int index = -1;
  std::string why;
  std::string path;
  // The .glb file wins when both exist.
  for (const char* ext : {".glb", ".gltf"}) {
    const std::string candidate = folder_ + "/" + name + ext;
    if (std::filesystem::is_regular_file(candidate)) {
      path = candidate;
      break;
    }
  }
  // A name that climbs out of the folder is not a model of this content.
  if (name.empty() || name.find("..") != std::string::npos) path.clear();
  if (path.empty()) {
    engine::Log::Warning("front-end: no model file for mesh \"" + name + "\" in " + folder_ +
                         "; its object is drawn with its colliders");
  } else {
    MeshData data;
    if (LoadGltfMesh(path, data, &why)) {
      index = Add(data);
    } else {
      engine::Log::Warning("front-end: the model for mesh \"" + name + "\" cannot be read (" + why +
                           "); its object is drawn with its colliders");
    }
  }
  // Storing -1 as well stops a failed name from reaching the disk and the log again.
  byName_.emplace(name, index);
  return index;
}

}  // namespace frontend
