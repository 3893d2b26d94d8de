#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class ComponentRegistry;
}  // namespace engine

// The game's sound follows the player's stored sound choice (the music with it): off silences it at once and keeps it
// off, also from the start of the next run. On top it plays the sounds of the screens: the win or the lose jingle when
// a level ends, over the level's music fading out, ("win", "lose", and the hero's "death" with a loss) and a tap for
// every press of a button of the main scene
// ("tap"). The play sounds are played where they happen: the weapon's swing ("swing", by its speed),
// its hits ("hit", "hit_hammer", "cut", "hit_soft" by weapon), kills ("kill"), an enemy that lands in
// the water or on the ground below ("splash", "thud"), the hero's footfalls ("step"), the finish line
// ("finish"), a praise word ("praise") and every coin that lands in the counter ("coin").
class GameSounds : public engine::Component {
 public:
  static constexpr float kMusicFade = 1.5f;  // seconds the level's music fades out over at its end

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "GameSounds"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void ApplySoundSetting(bool soundEnabled);
  void OnLevelEnd(bool playerWon);
  void OnButton();

  bool _settingFollowed = false;
  std::vector<engine::Ref<engine::Button>> _buttons;
};
