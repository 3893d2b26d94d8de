#pragma once

#include <filesystem>
#include <string>

// The report's content fixture made whole in `folder`: the shipped main scene, templates, layers,
// sounds and adverts, with the fixture's scene list and two level scenes. Answers the content folder.
inline std::string MakeReportFixture(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(SWINGRUN_SOURCE_DIR) / "content";
  const fs::path fixture = fs::path(SWINGRUN_SOURCE_DIR) / "tests/scenarios/report/fixture";
  const fs::path content = folder / "content";
  fs::create_directories(content / "scenes");
  for (const char* part : {"templates", "sounds", "ads"}) {
    fs::copy(shipped / part, content / part, fs::copy_options::recursive);
  }
  fs::copy_file(shipped / "layers.json", content / "layers.json");
  fs::copy_file(shipped / "scenes/Main.json", content / "scenes/Main.json");
  fs::copy_file(fixture / "scenes.json", content / "scenes.json");
  for (const char* level : {"Straight.json", "Crowd.json"}) {
    fs::copy_file(fixture / "scenes" / level, content / "scenes" / level);
  }
  return content.string();
}
