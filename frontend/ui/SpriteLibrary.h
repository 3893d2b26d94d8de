#pragma once

#include <string>
#include <unordered_map>

#include "frontend/gl/Gl.h"

namespace frontend {

// The pictures of content/sprites/ as GL textures, by sprite name ("ui/coin" is
// content/sprites/ui/coin.png), read with stb_image the first time a name is asked for. A name with no
// file, or with a file that is not a picture, answers 0 from then on and is logged once as a warning
// saying why; its image is drawn as a plain rectangle of its colour.
class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::string folder) : folder_(std::move(folder)) {}
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  GLuint Texture(const std::string& name);

 private:
  std::string folder_;
  std::unordered_map<std::string, GLuint> byName_;
};

}  // namespace frontend
