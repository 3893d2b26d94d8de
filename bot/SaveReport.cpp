#include "bot/SaveReport.h"

#include "game/save/SaveLoadSystem.h"

namespace bot {

std::string UnsavedProgress() {
  const SaveLoadSystem* saves = SaveLoadSystem::Instance();
  if (!saves || !saves->WriteFailed()) return {};
  return "the progress could not be saved: the settings store refused the write";
}

}  // namespace bot
