#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}
class PlayerMove;
class StepsController;

// The hero's feet while he runs: every `_interval` seconds of game time a footfall, left and right in
// turn, with its dust puff (StepsController) and its soft sound ("step"). Presentation only.
class Footfalls : public engine::Component {
 public:
  // Content.
  engine::Ref<PlayerMove> _move;
  engine::Ref<StepsController> _steps;
  float _interval = 0.3f;

  void Update() override;
  const char* TypeName() const override { return "Footfalls"; }
  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  float _sinceLast = 0.0f;
  bool _left = true;
};
