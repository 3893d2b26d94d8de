#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentType.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add(ComponentType<Renderer>("Renderer"));
  MeshRenderer::RegisterType(registry);
  LineRenderer::RegisterType(registry);
  // Particle settings are nested groups that content cannot name yet; effects from content play
  // with the defaults until a code-side setup (or a later loader) fills them in.
  registry.Add(ComponentType<ParticleSystem>("ParticleSystem"));
}

}  // namespace engine
