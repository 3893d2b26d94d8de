/*
 * Keeps one indexed triangle mesh in OpenGL buffers and draws it many times in one call. The first
 * Upload creates the vertex array and both buffers; later ones refill them and reallocate only
 * when the data outgrows the capacity. The vertex layout is fixed at creation, while the
 * per-instance layout is set in each DrawInstanced, because the instance buffer is known only
 * there. A GL context must be current for uploads, draws and the destruction of an uploaded mesh.
 */
#include "frontend/gl/GpuMesh.h"

namespace frontend {

GpuMesh::~GpuMesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

void GpuMesh::Create() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so binding vao_ alone brings the index buffer back in
  // Upload and DrawInstanced. GL_ARRAY_BUFFER is not recorded, which is why Upload binds vbo_
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // Divisor 1 advances these attributes once per instance instead of once per vertex.
  for (GLuint loc = 3; loc <= 7; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
}

void GpuMesh::Upload(const MeshData& data) {
  Upload(data.vertices.data(), data.vertices.size(), data.indices.data(), data.indices.size());
}

void GpuMesh::Upload(const MeshVertex* vertices, size_t vertexCount, const std::uint32_t* indices, size_t indexCount) {
  if (!vao_) Create();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertexCount > vertexCapacity_) {
    // Half as much again is reserved: 100 vertices allocate room for 150, so a later upload of up
    // to 150 reuses the storage.
    vertexCapacity_ = vertexCount + vertexCount / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(MeshVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (vertexCount) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount * sizeof(MeshVertex)), vertices);
  }
  if (indexCount > indexCapacity_) {
    indexCapacity_ = indexCount + indexCount / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_ * sizeof(std::uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  if (indexCount) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices);
  }
  // The draw uses this count, not the capacity, so indices left over from a larger upload are not
  // drawn.
  indexCount_ = indexCount;
  glBindVertexArray(0);
}

void GpuMesh::DrawInstanced(GLuint instanceBuffer, size_t first, size_t count) const {
  if (!vao_ || indexCount_ == 0 || count == 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  // The first instance is chosen by shifting the attribute pointers by whole MeshInstance records,
  // so the draw call itself counts from instance 0.
  const size_t base = first * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + c * sizeof(engine::Vec4)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace frontend
