/*
 * Finds the content folder from the executable's real path, which Linux gives through
 * /proc/self/exe; a given folder wins and is not checked here.
 */
#include "app/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

#ifndef SWINGRUN_INSTALLED_CONTENT
#define SWINGRUN_INSTALLED_CONTENT "../share/swingrun/content"
#endif

std::string DefaultContentFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = exe.parent_path();
  for (const fs::path& candidate : {dir / "content", dir / SWINGRUN_INSTALLED_CONTENT}) {
    // Holding scenes.json is what makes a folder count as content; a failed lookup counts as no,
    // and the next candidate is tried.
    if (fs::is_regular_file(candidate / "scenes.json", ec)) return candidate.lexically_normal().string();
  }
  return {};
}

std::string ContentFolder(const std::string& given) { return given.empty() ? DefaultContentFolder() : given; }

}  // namespace app
