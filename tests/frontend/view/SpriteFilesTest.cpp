// The shipped pictures: every sprite name the content uses has a picture that reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "frontend/PngFile.h"

namespace {

// Every string value of the form "ui/..." (image sprites, and the icons components swap in).
void CollectSpriteNames(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string() && j.get<std::string>().rfind("ui/", 0) == 0) out.insert(j.get<std::string>());
  if (j.is_object() || j.is_array()) {
    for (const auto& [key, value] : j.items()) CollectSpriteNames(value, out);
  }
}

TEST(SpriteFiles, EverySpriteNameOfTheContentHasAPictureThatReads) {
  const std::string content = std::string(SWINGRUN_SOURCE_DIR) + "/content";
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    CollectSpriteNames(nlohmann::json::parse(in, nullptr, false), names);
  }
  ASSERT_GT(names.size(), 3u);
  for (const std::string& name : names) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(frontend::ReadPng(content + "/sprites/" + name + ".png", w, h, rgba, &error)) << name << ": " << error;
    EXPECT_GT(w * h, 16) << name;
  }
}

}  // namespace
