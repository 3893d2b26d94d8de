#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}
namespace Vantle::UI {
class TutorialItem;
}

// Shows a hint on the first level of a fresh profile, one that has not yet passed a tutorial: the
// item plays from the level start until the player's first drag starts the run, or the level ends.
class TutorialStarter : public engine::Component {
 public:
  // Content: the hint, and the level (counting from 0) that shows it.
  engine::Ref<Vantle::UI::TutorialItem> item;
  int levelIndex = 0;

  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "TutorialStarter"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void OnLevelStart(int levelNumber);
  void OnLevelEnd(bool playerWon);
  void OnDrag(engine::Vec2 delta);
  void HideItem();

  bool _showing = false;
};
