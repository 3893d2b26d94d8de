/*
 * Collects the relative paths first and sorts them, since directory iteration has no set order,
 * then joins all the files in memory for a single hash.
 */
#include "report/ContentChecksum.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/Sha256.h"

namespace report {

std::string ContentChecksum(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec).generic_string());
  }
  if (ec) return {};
  std::sort(files.begin(), files.end());
  // Each file as its name, its size and its bytes, so that no two contents run together alike.
  std::string all;
  for (const std::string& name : files) {
    std::ifstream in(fs::path(folder) / name, std::ios::binary);
    // One unreadable file gives an empty result rather than a hash of the rest.
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    all += name;
    // A path cannot contain a zero byte, so this ends the name unmistakably; the size then fixes
    // where the bytes stop.
    all += '\0';
    all += std::to_string(bytes.size());
    all += '\0';
    all += bytes;
  }
  return engine::Sha256::Hex(all);
}

}  // namespace report
