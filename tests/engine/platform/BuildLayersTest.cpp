#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The layers the build draws, checked in the sources: the engine links SQLite, curl and Bullet
// privately, but the headers of the first two sit on the system's include path, where any file could
// still reach them. So: nothing above the engine includes what the engine keeps to itself, and the
// engine includes nothing above it.
namespace {

namespace fs = std::filesystem;

// "path:line: include" for every include of a source below `folder` that `forbidden` matches.
std::vector<std::string> IncludesMatching(const std::string& folder, const std::regex& forbidden) {
  std::vector<std::string> found;
  const fs::path root = fs::path(SWINGRUN_SOURCE_DIR) / folder;
  if (!fs::exists(root)) return found;
  const std::regex include(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (std::regex_search(line, m, include) && std::regex_search(m[1].str(), forbidden)) {
        found.push_back(fs::relative(entry.path(), SWINGRUN_SOURCE_DIR).string() + ":" + std::to_string(n) + ": " +
                        m[1].str());
      }
    }
  }
  return found;
}

const std::regex kEnginePrivate(
    R"(^<(sqlite3\.h|curl/|bt[A-Z]|LinearMath/|BulletCollision/|BulletDynamics/|SDL|GL/|GLES|AL/|imgui))");

TEST(BuildLayers, NothingAboveTheEngineIncludesWhatTheEngineKeepsPrivate) {
  for (const char* folder : {"game", "bot", "report", "app"}) {
    EXPECT_EQ(IncludesMatching(folder, kEnginePrivate), std::vector<std::string>{}) << folder;
  }
}

TEST(BuildLayers, TheEngineIncludesNothingAboveIt) {
  const std::regex above(R"(^"(game|bot|report|app|frontend)/)");
  EXPECT_EQ(IncludesMatching("engine", above), std::vector<std::string>{});
}

}  // namespace
