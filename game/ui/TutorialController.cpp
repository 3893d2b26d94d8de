#include "game/ui/TutorialController.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameC.h"
#include "game/save/SLS.h"
#include "game/ui/TutorialItem.h"
#include "game/util/Extensions.h"

namespace Vantle::UI {

void TutorialController::Start() {
  if (GameC* game = GameC::Instance()) {
    game->OnLevelStart.Add(this, &TutorialController::ShowTutorial);
    game->OnLevelEnd.Add(this, &TutorialController::Pass);
  }
  for (auto& item : tutorialItems) {
    if (item) Extensions::SetInactive(*item->gameObject());
  }
}

void TutorialController::OnDestroy() {
  if (GameC* game = GameC::Instance()) {
    game->OnLevelStart.Remove(this, &TutorialController::ShowTutorial);
    game->OnLevelEnd.Remove(this, &TutorialController::Pass);
  }
}

// Which hint a level shows is the content's choice; the controller only stops listening.
void TutorialController::ShowTutorial(int) {
  if (GameC* game = GameC::Instance()) game->OnLevelStart.Remove(this, &TutorialController::ShowTutorial);
}

void TutorialController::Pass(bool) {
  if (GameC* game = GameC::Instance()) game->OnLevelEnd.Remove(this, &TutorialController::Pass);
  SaveLoadData* data = SLS::Data();
  if (!data) return;
  // Appended in place: the list's change event is not raised, and the save is made at once.
  data->TutorialData.Passed.Mutable().push_back(currentTutorialNumber);
  SLS::Save();
}

void TutorialController::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<TutorialController>("TutorialController")
                   .Field("tutorialItems", &TutorialController::tutorialItems)
                   .Field("currentTutorialNumber", &TutorialController::currentTutorialNumber));
}

}  // namespace Vantle::UI
