#include "app/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string DefaultContentFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = exe.parent_path();
  for (const fs::path& candidate : {dir / "content", dir / ".." / "share" / "swingrun" / "content"}) {
    if (fs::is_regular_file(candidate / "scenes.json", ec)) return candidate.lexically_normal().string();
  }
  return {};
}

std::string ContentFolder(const std::string& given) { return given.empty() ? DefaultContentFolder() : given; }

}  // namespace app
