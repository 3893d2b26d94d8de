/*
 * Plays the screen sounds and keeps the audio system in step with the stored sound setting. Awake
 * hooks the setting, Start hooks the level end and the buttons, and OnDestroy removes those hooks.
 * The handlers fetch the audio system at each call, so no pointer to it is held.
 */
#include "game/ui/GameSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/flow/GameC.h"
#include "game/save/SLS.h"

void GameSounds::Awake() {
  // Before anything can play: a player who switched sound off hears nothing from the first frame.
  if (SaveLoadData* data = SLS::Data()) {
    // The event reports only later changes, so the value already stored has to be applied by hand.
    ApplySoundSetting(data->Settings.SoundEnabled.Value());
    data->Settings.SoundEnabled.OnValueChanged.Add(this, &GameSounds::ApplySoundSetting);
    // Keeps Start from subscribing a second time and tells OnDestroy that there is a subscription
    // to remove.
    _settingFollowed = true;
  }
}

void GameSounds::Start() {
  // A save system made after this component has its document by now.
  if (!_settingFollowed) Awake();
  if (GameC* game = GameC::Instance()) game->OnLevelEnd.Add(this, &GameSounds::OnLevelEnd);
  // Only buttons found at this moment get the tap; one created later has to be hooked separately.
  for (engine::Button* button : engine().FindObjectsOfType<engine::Button>(true)) {
    button->OnClick.Add(this, &GameSounds::OnButton);
    _buttons.emplace_back(button);
  }
}

void GameSounds::OnDestroy() {
  if (SaveLoadData* data = SLS::Data(); data && _settingFollowed) {
    data->Settings.SoundEnabled.OnValueChanged.Remove(this, &GameSounds::ApplySoundSetting);
  }
  if (GameC* game = GameC::Instance()) game->OnLevelEnd.Remove(this, &GameSounds::OnLevelEnd);
  for (auto& button : _buttons) {
    if (button) button->OnClick.Remove(this, &GameSounds::OnButton);
  }
}

void GameSounds::ApplySoundSetting(bool soundEnabled) {
  engine().GetSystem<engine::AudioSystem>().Enabled(soundEnabled);
}

void GameSounds::OnLevelEnd(bool playerWon) {
  auto& audio = engine().GetSystem<engine::AudioSystem>();
  if (!playerWon) audio.Play("death");
  audio.FadeOutMusic(kMusicFade);
  audio.Play(playerWon ? "win" : "lose");
}

void GameSounds::OnButton() { engine().GetSystem<engine::AudioSystem>().Play("tap"); }

void GameSounds::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<GameSounds>("GameSounds"));
}
