/*
 * Turns a sprite name into a GL texture by looking in a map first, then decoding the PNG and
 * uploading it. The result is stored even when it is 0, so a failed name does not go back to the
 * disk. The map owns the textures, so the GL context must be current both when a name is first
 * asked for and when the library is destroyed.
 */
#include "frontend/ui/SpriteLibrary.h"

#include <stb_image.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace frontend {

SpriteLibrary::~SpriteLibrary() {
  for (auto& [name, texture] : byName_) {
    if (texture) glDeleteTextures(1, &texture);
  }
}

GLuint SpriteLibrary::Texture(const std::string& name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  GLuint texture = 0;
  const std::string path = folder_ + "/" + name + ".png";
  // A name containing ".." could lead out of the folder, so it is treated as having no picture.
  if (name.find("..") != std::string::npos || !std::filesystem::is_regular_file(path)) {
    engine::Log::Warning("front-end: no picture for sprite \"" + name + "\" (" + path +
                         "); it is drawn as a plain rectangle");
  } else {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // rows from the bottom, as GL and the engine count them
    // Asking for 4 channels makes the pixels match GL_RGBA below, whatever the file holds.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      engine::Log::Warning("front-end: the picture for sprite \"" + name + "\" cannot be read (" + path + ": " +
                           stbi_failure_reason() + "); it is drawn as a plain rectangle");
    } else {
      glGenTextures(1, &texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      glGenerateMipmap(GL_TEXTURE_2D);
      // This filter samples the smaller levels, so the mipmaps generated above are required.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      stbi_image_free(pixels);
    }
  }
  byName_.emplace(name, texture);
  return texture;
}

}  // namespace frontend
