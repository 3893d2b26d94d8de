#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class ComponentRegistry;
struct Collision;
}  // namespace engine

// A kill zone: every enemy that stays in contact with it dies, pushed as if hit along (1, 0, 0).
class EnemyKiller : public engine::Component {
 public:
  static void RegisterType(engine::ComponentRegistry& registry);

  std::uint32_t TriggerMask() const { return _triggerMask; }

  void Start() override;
  void OnCollisionStay(const engine::Collision& collision) override;
  const char* TypeName() const override { return "EnemyKiller"; }

 private:
  std::uint32_t _triggerMask = 0;
};
