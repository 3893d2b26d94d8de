/*
 * Ties a level's theme to the component's enabled state: enabling makes it the active one and
 * starts its music, disabling withdraws it.
 */
#include "engine/render/LevelTheme.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ThemeLibrary.h"

namespace engine {

void LevelTheme::RegisterType(ComponentRegistry& registry) {
  registry.Add(ComponentType<LevelTheme>("LevelTheme")
                   .Field("_theme", &LevelTheme::_theme)
                   .Field("_arena", &LevelTheme::_arena));
}

// The component becomes active even when its theme name is unknown; then no music is requested and
// a warning is logged, once per component however often it is re-enabled.
void LevelTheme::OnEnable() {
  ThemeLibrary& themes = engine().GetSystem<ThemeLibrary>();
  themes.SetActive(this);
  // The theme's music loops while the level runs (the same music goes on from the level before).
  if (const Theme* theme = themes.Find(_theme); theme && !theme->music.empty()) {
    engine().GetSystem<AudioSystem>().PlayMusic("music/" + theme->music);
  }
  if (!themes.Find(_theme) && !_unknownLogged) {
    _unknownLogged = true;
    Log::Warning("LevelTheme: the content has no theme '" + _theme + "' (themes/" + _theme +
                 ".json); the level is drawn in the default colours");
  }
}

void LevelTheme::OnDisable() {
  // The lookup can yield null, and then there is nothing to clear.
  if (ThemeLibrary* themes = engine().FindSystem<ThemeLibrary>()) themes->ClearActive(this);
}

}  // namespace engine
