/*
 * Keeps clips by name, rendering a recipe once as it is added.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/SoundRecipe.h"

namespace engine {

void SoundLibrary::Add(const std::string& name, const SoundRecipe& recipe) {
  Add(name, recipe.Synthesize(), recipe.mix);
}

void SoundLibrary::Add(const std::string& name, SoundClip clip, SoundMix mix) {
  // Replacing a sound leaves the old clip alive for holders of its shared pointer.
  sounds_[name] = Sound{std::make_shared<const SoundClip>(std::move(clip)), mix};
}

const SoundLibrary::Sound* SoundLibrary::Find(std::string_view name) const {
  const auto it = sounds_.find(name);
  return it == sounds_.end() ? nullptr : &it->second;
}

}  // namespace engine
