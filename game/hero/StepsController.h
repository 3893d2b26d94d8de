#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

// A pooled dust puff at a foot on each footfall; each puff goes back to the pool after two seconds.
class StepsController : public engine::Component {
 public:
  // Content.
  engine::TemplatePtr _stepParticles;
  engine::Ref<engine::GameObject> _leftLeg;
  engine::Ref<engine::GameObject> _rightLeg;

  void SpawnStepLeft();
  void SpawnStepRight();

  const char* TypeName() const override { return "StepsController"; }

 private:
  void SpawnStep(const engine::Ref<engine::GameObject>& leg);

  float _despawnTime = 2.0f;
};
