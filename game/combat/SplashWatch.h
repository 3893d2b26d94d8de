#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class ComponentRegistry;
}
class EnemyBrain;

// On an enemy: once it is dead and its body (`_body`, the hips its ragdoll hangs from) drops through
// the surface below the level (`_surface`, the height of the water or ground the renderer draws),
// the player sees and hears it land: a pooled `_splash` effect in the level theme's splash colour
// there, with "splash" when the level lies over water and "thud" over ground. Once per enemy;
// presentation only.
class SplashWatch : public engine::Component {
 public:
  // Content.
  engine::Ref<EnemyBrain> _brain;
  engine::Ref<engine::GameObject> _body;
  engine::TemplatePtr _splash;
  float _surface = -2.5f;

  static constexpr float kSplashLifetime = 1.5f;

  void Update() override;
  const char* TypeName() const override { return "SplashWatch"; }
  static void RegisterType(engine::ComponentRegistry& registry);

  bool Landed() const { return _landed; }

 private:
  bool _landed = false;
};
