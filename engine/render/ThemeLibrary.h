#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/Theme.h"

namespace engine {

class Engine;
class LevelTheme;

// The level themes of the content by name, and the level that shows one now: the renderer draws the
// active level's theme, and the default look (the first theme's colours as the code holds them) while
// no level names one.
class ThemeLibrary : public System {
 public:
  ThemeLibrary() = default;
  explicit ThemeLibrary(Engine&) {}

  void Add(const std::string& name, Theme theme) { themes_[name] = std::move(theme); }
  // The theme of that name, or nullptr.
  const Theme* Find(std::string_view name) const;
  size_t Count() const { return themes_.size(); }
  const std::map<std::string, Theme, std::less<>>& All() const { return themes_; }

  // The level theme component shown now (the last one switched on), or nullptr.
  LevelTheme* Active() const { return active_.Get(); }
  void SetActive(LevelTheme* level);
  void ClearActive(const LevelTheme* level);
  // The theme the active level names, or nullptr (no level, or a name the content does not hold).
  const Theme* ActiveTheme() const;

 private:
  std::map<std::string, Theme, std::less<>> themes_;
  Ref<LevelTheme> active_;
};

}  // namespace engine
