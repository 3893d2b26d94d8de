#pragma once

#include <cstddef>

#include "frontend/gl/Gl.h"
#include "frontend/render/MeshData.h"

namespace frontend {

// What one instance of a mesh is drawn with: its world matrix and its colour.
struct MeshInstance {
  engine::Mat4 model{1.0f};
  engine::Vec4 color{1.0f};
};

// A triangle mesh on the GPU, with the instance attributes (locations 3 to 7) read from a buffer that
// the renderer shares between all meshes. Upload may be called again (dynamic meshes); the buffers
// only grow.
class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& data);
  void Upload(const MeshVertex* vertices, size_t vertexCount, const std::uint32_t* indices, size_t indexCount);
  // Draws `count` instances that start at `first` in `instanceBuffer` (an array of MeshInstance).
  void DrawInstanced(GLuint instanceBuffer, size_t first, size_t count) const;
  size_t IndexCount() const { return indexCount_; }

 private:
  void Create();

  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ibo_ = 0;
  size_t vertexCapacity_ = 0;
  size_t indexCapacity_ = 0;
  size_t indexCount_ = 0;
};

}  // namespace frontend
