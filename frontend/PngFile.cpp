/*
 * Converts between RGBA pixels in memory and PNG files: writing encodes into a string that goes to
 * disk in one call, reading decodes with stb_image and copies the pixels out.
 */
#include "frontend/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <string>

#include "engine/platform/WholeFile.h"

namespace frontend {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  // Four bytes per pixel: a 2 x 3 picture needs 24. The casts keep the product out of int range
  // limits; a longer buffer passes and its tail is ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "no picture to write";
    return false;
  }
  // The picture is made in memory and written whole: the encoder's own file writing would not tell a
  // full disk from a written file.
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
    if (error) *error = "cannot encode the picture for " + path;
    return false;
  }
  return engine::WriteWholeFile(path, png, error);
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string* error) {
  int channels = 0;
  // stb_image keeps this setting between calls, so a flip left on elsewhere would turn the rows
  // upside down.
  stbi_set_flip_vertically_on_load(0);
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    if (error) *error = path + ": " + stbi_failure_reason();
    return false;
  }
  // Copied before the free below, since stb_image allocated `pixels`.
  rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace frontend
