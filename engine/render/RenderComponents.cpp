/*
 * Puts this folder's content types into one registry: the plain Renderer is added directly, while
 * the other four classes add themselves through their own RegisterType functions.
 */
#include "engine/render/RenderComponents.h"

#include "engine/content/ComponentType.h"
#include "engine/render/LevelTheme.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add(ComponentType<Renderer>("Renderer"));
  MeshRenderer::RegisterType(registry);
  LineRenderer::RegisterType(registry);
  ParticleSystem::RegisterType(registry);
  LevelTheme::RegisterType(registry);
}

}  // namespace engine
