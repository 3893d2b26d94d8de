#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
struct Collision;
}  // namespace engine

// A barrier: an enemy of `_triggerMask` that runs into it stops chasing for good (it still punches).
class EnemyWall : public engine::Component {
 public:
  // Content: the layers whose bodies the wall stops.
  std::uint32_t _triggerMask = 0;

  static void RegisterType(engine::ComponentRegistry& registry);

  void OnCollisionEnter(const engine::Collision& collision) override;
  const char* TypeName() const override { return "EnemyWall"; }
};
