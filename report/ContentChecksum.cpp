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
  engine::Sha256 hash;
  for (const std::string& name : files) {
    std::ifstream in(fs::path(folder) / name, std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    hash.Update(name);
    hash.Update(std::string_view("\0", 1));
    hash.Update(std::to_string(bytes.size()));
    hash.Update(std::string_view("\0", 1));
    hash.Update(bytes);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : hash.Finish()) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

}  // namespace report
