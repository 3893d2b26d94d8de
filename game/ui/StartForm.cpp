/*
 * Shows the stored level for a limited time. InitInternal switches the panel on; ShowInternal only
 * fills the label and schedules the hiding, so it relies on the panel being active already.
 */
#include "game/ui/StartForm.h"

#include <string>

#include "engine/content/ComponentType.h"
#include "engine/ui/Label.h"
#include "game/save/SLS.h"
#include "game/util/CoroutineTemplate.h"

void StartForm::InitInternal() {
  if (levelPanel) levelPanel->SetActive(true);
}

void StartForm::ShowInternal() {
  if (levelText) {
    const SaveLoadData* data = SLS::Data();
    // Without save data the label shows 0.
    levelText->Text(std::to_string(data ? data->Game.Level.Value() : 0));
  }
  // The delayed action captures its own reference instead of the form, and tests it again when the
  // time is up.
  engine::Ref<engine::GameObject> panel = levelPanel;
  CoroutineTemplate::WaitAndDoCoroutine(*this, textShowTime, [panel] {
    if (panel) panel->SetActive(false);
  });
}

void StartForm::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<StartForm>("StartForm")
                   .Field("levelPanel", &StartForm::levelPanel)
                   .Field("levelText", &StartForm::levelText)
                   .Field("textShowTime", &StartForm::textShowTime));
}
