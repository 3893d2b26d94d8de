/*
 * Polls one enemy until its dead body sinks to the surface height, then plays a sound and shows a
 * pooled effect, once. The active theme picks the sound and tints the effect; with no theme the
 * water sound plays and the effect keeps its own colours.
 */
#include "game/combat/SplashWatch.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/render/EffectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ThemeLibrary.h"
#include "game/combat/EnemyBrain.h"

void SplashWatch::Update() {
  if (_landed) return;
  const EnemyBrain* brain = _brain.Get();
  engine::GameObject* body = _body.Get();
  if (!brain || !body || !brain->IsDead()) return;
  const engine::Vec3 at = body->transform().Position();
  // The margin triggers the landing just above the surface: with the default -2.5, at a height of
  // about -2.2 or lower.
  if (at.y > _surface + 0.3f) return;
  // Set before the effect is checked, so an enemy without a splash template still sounds only
  // once.
  _landed = true;
  const engine::ThemeLibrary* themes = engine().FindSystem<engine::ThemeLibrary>();
  const engine::Theme* theme = themes ? themes->ActiveTheme() : nullptr;
  const bool water = theme ? theme->belowIsWater : true;
  engine().GetSystem<engine::AudioSystem>().Play(water ? "splash" : "thud");
  if (!_splash) return;
  auto& pool = engine().GetSystem<engine::EffectPool>();
  engine::GameObject& effect = pool.Spawn(*_splash, engine::Vec3(at.x, _surface, at.z));
  if (theme) {
    for (engine::ParticleSystem* particles : effect.GetComponentsInChildren<engine::ParticleSystem>()) {
      // Only the tint changes; each particle system keeps its own alpha.
      particles->Main().startColor = theme->splash.WithAlpha(particles->Main().startColor.a);
    }
  }
  pool.Despawn(effect, kSplashLifetime);
}

void SplashWatch::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<SplashWatch>("SplashWatch")
                   .Field("_brain", &SplashWatch::_brain)
                   .Field("_body", &SplashWatch::_body)
                   .Field("_splash", &SplashWatch::_splash)
                   .Field("_surface", &SplashWatch::_surface));
}
