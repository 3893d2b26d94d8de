/*
 * Builds one-sentence failure messages from the state of the save system and the analytics
 * service; an empty string means there is nothing to report.
 */
#include "bot/SaveReport.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsServices.h"
#include "game/save/SaveLoadSystem.h"

namespace bot {

std::string UnsavedProgress() {
  const SaveLoadSystem* saves = SaveLoadSystem::Instance();
  if (!saves || !saves->WriteFailed()) return {};
  return "the progress could not be saved: the settings store refused the write";
}

std::string UnqueuedEvents(engine::Engine& engine) {
  const std::size_t held = engine.GetSystem<engine::AnalyticsServices>().NotQueued();
  if (held == 0) return {};
  // One held event reads "1 analytics event ... is lost", two read "2 analytics events ... are
  // lost".
  return std::to_string(held) + " analytics event" + (held == 1 ? "" : "s") +
         " could not be queued (the analytics queue refused them) and " + (held == 1 ? "is" : "are") + " lost";
}

}  // namespace bot
