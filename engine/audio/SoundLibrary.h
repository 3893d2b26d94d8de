#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundMix.h"

namespace engine {

class SoundRecipe;

// The game's sounds by name, each a clip and how it is mixed.
class SoundLibrary {
 public:
  struct Sound {
    std::shared_ptr<const SoundClip> clip;
    SoundMix mix;
  };

  // Adds or replaces a sound: the recipe's clip is made now.
  void Add(const std::string& name, const SoundRecipe& recipe);
  void Add(const std::string& name, SoundClip clip, SoundMix mix = {});

  // The sound of that name, or nullptr.
  const Sound* Find(std::string_view name) const;
  bool Empty() const { return sounds_.empty(); }
  size_t Count() const { return sounds_.size(); }

 private:
  std::map<std::string, Sound, std::less<>> sounds_;
};

}  // namespace engine
