#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Label;
}  // namespace engine

// The animated loading caption: `loadingText` followed by 0 to 3 dots, `dotsSpeed` dot steps per second
// of game time, while its object is active.
class LoadingScreen : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::Label> loadingLabel;
  std::string loadingText = "Loading";
  float dotsSpeed = 1.0f;

  // The number of dots shown at `gameTime`; 0 when the speed or the time is not a usable number.
  static int DotsAt(double gameTime, float dotsSpeed);

  void Update() override;
  const char* TypeName() const override { return "LoadingScreen"; }

  static void RegisterType(engine::ComponentRegistry& registry);
};
