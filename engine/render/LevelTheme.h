#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;
class GameObject;

// Names the theme a level scene is drawn in (content/themes/NAME.json) and the object that is its
// finish arena, whose floor takes the theme's arena colour. While it is switched on, its level is the
// one the renderer dresses, and the theme's music plays. Content: "_theme" (a name), "_arena" (an object path).
class LevelTheme : public Component {
 public:
  const std::string& ThemeName() const { return _theme; }
  GameObject* Arena() const { return _arena.Get(); }
  void SetTheme(std::string name) { _theme = std::move(name); }

  static void RegisterType(ComponentRegistry& registry);
  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "LevelTheme"; }

 private:
  std::string _theme;
  Ref<GameObject> _arena;
  bool _unknownLogged = false;
};

}  // namespace engine
