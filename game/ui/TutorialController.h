#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace Vantle::UI {

class TutorialItem;

// Hides every hint item when the game starts and records, at the first level end of each run, won or
// lost, that tutorial `currentTutorialNumber` was passed, saving at once. It never starts an item:
// content starts them through TutorialItem::Play.
class TutorialController : public engine::Component {
 public:
  // Content: every hint item of the screen.
  std::vector<engine::Ref<TutorialItem>> tutorialItems;
  // The number recorded as passed.
  int currentTutorialNumber = 0;

  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "TutorialController"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void ShowTutorial(int levelNumber);
  void Pass(bool playerWon);
};

}  // namespace Vantle::UI
