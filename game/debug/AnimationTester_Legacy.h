#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ClipPlayer;
class ComponentRegistry;
}  // namespace engine

// A test aid for animation content: starts the default clip of a legacy clip player.
class AnimationTester_Legacy : public engine::Component {
 public:
  // Content; Init takes the object's own player when empty.
  engine::Ref<engine::ClipPlayer> anim;

  void Init();
  void Play();

  const char* TypeName() const override { return "AnimationTester_Legacy"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};
