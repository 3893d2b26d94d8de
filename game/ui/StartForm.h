#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Label;
}  // namespace engine

// A small level panel: shown on request with the stored level value, hidden `textShowTime` seconds
// later.
class StartForm : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::GameObject> levelPanel;
  engine::Ref<engine::Label> levelText;
  float textShowTime = 1.0f;

  void InitInternal();
  void ShowInternal();

  const char* TypeName() const override { return "StartForm"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};
