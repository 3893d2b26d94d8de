/*
 * Binds a mesh renderer's content fields and, on waking, turns the material name and colour into a
 * shared material.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/ComponentType.h"

namespace engine {

void MeshRenderer::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<MeshRenderer>("MeshRenderer")
                   .Field("Mesh", &MeshRenderer::mesh_)
                   .Field("Material", &MeshRenderer::materialName_)
                   .Field("Color", &MeshRenderer::materialColor_)
                   .Field("Bone", &MeshRenderer::bone_));
}

void MeshRenderer::Awake() {
  // A material set earlier wins; materialName_ and materialColor_ are then left unused.
  if (SharedMaterial()) return;
  auto material = std::make_shared<Material>();
  material->name = materialName_;
  material->color = materialColor_;
  SharedMaterial(std::move(material));
}

}  // namespace engine
