#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The window draws what the engine holds; the game knows nothing of who plays it or shows it.
TEST(BuildLayers, TheFrontEndNeverSeesTheGameAndTheGameNeverSeesWhatRunsIt) {
  EXPECT_EQ(IncludesMatching("frontend", std::regex(R"(^"game/)")), std::vector<std::string>{});
  EXPECT_EQ(IncludesMatching("game", std::regex(R"(^"(bot|report|app|frontend)/)")), std::vector<std::string>{});
}

// "path:line: text" for every line of the files below `folder` whose name `names` matches and whose text
// `pattern` matches.
std::vector<std::string> LinesMatching(const std::string& folder, const std::regex& names, const std::regex& pattern) {
  std::vector<std::string> found;
  const fs::path root = fs::path(SWINGRUN_SOURCE_DIR) / folder;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name == "node_modules" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !std::regex_match(name, names)) continue;
    std::ifstream in(it->path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (std::regex_search(line, pattern)) {
        found.push_back(fs::relative(it->path(), SWINGRUN_SOURCE_DIR).string() + ":" + std::to_string(n) + ": " + line);
      }
    }
  }
  return found;
}

// A header that moved, or a folder that is missing, fails the build: nothing is compiled in only when it
// happens to be there.
TEST(BuildLayers, NothingIsBuiltOnlyWhereItHappensToExist) {
  for (const char* folder : {"engine", "game", "bot", "report", "app", "frontend"}) {
    EXPECT_EQ(LinesMatching(folder, std::regex(R"(.*\.(h|cpp))"), std::regex(R"(__has_include)")),
              std::vector<std::string>{})
        << folder;
  }
  // A folder of the build is added unconditionally, not under a check that it exists.
  const fs::path root(SWINGRUN_SOURCE_DIR);
  std::vector<std::string> guarded;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name == "node_modules" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (name != "CMakeLists.txt" && it->path().extension() != ".cmake") continue;
    std::ifstream in(it->path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex folderGuard(R"(if\s*\([^)]*EXISTS[^)]*\)\s*\n\s*add_subdirectory)");
    if (std::regex_search(text, folderGuard)) guarded.push_back(fs::relative(it->path(), root).string());
  }
  EXPECT_EQ(guarded, std::vector<std::string>{});
}

}  // namespace
