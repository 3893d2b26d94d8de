#pragma once

#include <string>

#include "frontend/render/MeshData.h"

namespace frontend {

// Reads a glTF 2.0 model (.gltf with its buffers, or .glb) into one triangle mesh: every triangle
// primitive of every node of the default scene, placed by the node tree. POSITION is required; NORMAL
// is used when present (else faces are flat-shaded); COLOR_0 and the material's base colour become the
// vertex colour that the object's material colour multiplies.
// False with `error` set (naming the file and what is wrong) for a missing or broken file.
bool LoadGltfMesh(const std::string& path, MeshData& out, std::string* error);

}  // namespace frontend
