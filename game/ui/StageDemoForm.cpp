/*
 * Sets the assigned progress bar to zero on each show, and does nothing when none is assigned.
 */
#include "game/ui/StageDemoForm.h"

#include "engine/content/ComponentType.h"

void StageDemoForm::ShowInternal() {
  if (ProgressBar) ProgressBar->SetProgress(0.0f);
}

void StageDemoForm::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<StageDemoForm>("StageDemoForm").Field("ProgressBar", &StageDemoForm::ProgressBar));
}
