#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ComponentRegistry;
}

// Switches a small staged scene on and off and moves the main camera between its fixed viewpoints,
// at once or in a glide. The component sits on the mini scene's root, which starts inactive; a glide
// runs on it, so stopping the scene cuts the glide short (and its callback never runs).
class MiniSceneHelper : public engine::Component {
 public:
  // Content: the viewpoints.
  std::vector<engine::Ref<engine::GameObject>> CameraPositions;

  void StartScene();
  void StopScene();
  // Hangs the main camera under viewpoint `position`, keeping where it is, then brings it to the
  // viewpoint's own placement: over `time` seconds, or at once (and calls `callback` at once) when
  // `time` is 0 or less. A position outside the viewpoints is refused with an error in the log.
  void SetCamera(int position, float time, std::function<void()> callback);

  void Start() override;
  const char* TypeName() const override { return "MiniSceneHelper"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  engine::Routine Glide(engine::Ref<engine::GameObject> camera, float time, std::function<void()> callback);
};
