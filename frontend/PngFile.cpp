/*
 * Moves RGBA pictures between memory and PNG files through the stb libraries, with the top row
 * first in both directions.
 */
#include "frontend/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace frontend {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  // Keeps the encoder from reading past the end of the vector: a 2x3 picture needs at least 2 * 3
  // * 4 = 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string* error) {
  int channels = 0;
  // The flip flag is global to stb_image, so it is set before each load instead of trusting its
  // last value.
  stbi_set_flip_vertically_on_load(0);
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    if (error) *error = path + ": " + stbi_failure_reason();
    return false;
  }
  rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace frontend
