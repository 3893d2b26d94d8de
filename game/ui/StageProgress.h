#pragma once

#include <string>
#include <vector>

#include "engine/content/RecordFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
class ComponentRegistry;
}

// A row of stage markers: each stage shows as not reached, in progress or done.
class StageProgress : public engine::Component {
 public:
  // One marker and its three looks.
  struct Stage {
    engine::Ref<engine::Image> image;
    std::string inactiveSprite;
    std::string inProgressSprite;
    std::string doneSprite;

    void Inactive();
    void InProgress();
    void Done();

    static const engine::RecordFields<Stage>& ContentFields();
  };

  // Content.
  std::vector<Stage> stages;

  // Every stage inactive, then the first in progress.
  void Reset();
  // `stage` stages are complete (counting from 1): that stage is done and the next, if any, in progress.
  void EndStage(int stage);
  void InitInternal();

  const char* TypeName() const override { return "StageProgress"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  Stage* At(long long index);
};
