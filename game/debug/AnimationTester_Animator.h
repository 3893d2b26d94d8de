#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class ComponentRegistry;
}  // namespace engine

// A test aid for animation content: fires the "Play" trigger of an animation controller.
class AnimationTester_Animator : public engine::Component {
 public:
  // Content; Init takes the object's own controller when empty.
  engine::Ref<engine::Animator> animator;

  void Init();
  void Play();

  const char* TypeName() const override { return "AnimationTester_Animator"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};
