#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// Writes RGBA rows (top row first) as a PNG file (stb_image_write). False with `error` set when the
// file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);
// Reads a PNG file (stb_image) into RGBA rows from the top. False with `error` set when it cannot.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string* error);

}  // namespace frontend
