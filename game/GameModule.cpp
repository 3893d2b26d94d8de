#include "game/GameModule.h"

#include "engine/anim/AnimComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/slicer/Slicer.h"
#include "engine/ui/UiToolkitComponents.h"
#include "game/ads/AdsComponents.h"
#include "game/combat/CombatComponents.h"
#include "game/combat/PieceBlink.h"
#include "game/combat/SlicingComponents.h"
#include "game/debug/DebugComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/hero/HeroComponents.h"
#include "game/ui/UiComponents.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& registry) {
  engine::RegisterRenderComponents(registry);
  engine::RegisterAnimComponents(registry);
  engine::RegisterUiToolkitComponents(registry);
  engine::RegisterCameraComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  RegisterHeroComponents(registry);
  RegisterCombatComponents(registry);
  RegisterSlicingComponents(registry);
  RegisterFlowComponents(registry);
  RegisterUiComponents(registry);
  RegisterAdsComponents(registry);
  RegisterDebugComponents(registry);
}

void Install(engine::Engine& engine) {
  engine.TargetFrameRate(60);
  RegisterComponents(engine.GetSystem<engine::ComponentRegistry>());
  // Pieces cut from an enemy blink like the enemy does when it dies.
  PieceBlink::Install(engine);
  // Cuts are computed off the main thread and land a frame later, so the weapon hit that kills an enemy
  // is counted in the frame of the contact, before the cut takes the enemy apart.
  engine.GetSystem<engine::Slicer>().Background(true);
}

}  // namespace game
