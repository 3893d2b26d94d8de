/*
 * Finds themes by name and keeps track of the level that shows one.
 */
#include "engine/render/ThemeLibrary.h"

#include "engine/render/LevelTheme.h"

namespace engine {

const Theme* ThemeLibrary::Find(std::string_view name) const {
  const auto it = themes_.find(name);
  return it == themes_.end() ? nullptr : &it->second;
}

void ThemeLibrary::SetActive(LevelTheme* level) { active_.Reset(level); }

// Does nothing unless `level` is still the active one, so a level switched off late cannot clear
// its successor.
void ThemeLibrary::ClearActive(const LevelTheme* level) {
  if (active_.Get() == level) active_.Reset(nullptr);
}

const Theme* ThemeLibrary::ActiveTheme() const {
  const LevelTheme* level = active_.Get();
  return level ? Find(level->ThemeName()) : nullptr;
}

}  // namespace engine
