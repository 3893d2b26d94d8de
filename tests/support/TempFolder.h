#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder of its own below the system's temporary folder, removed with everything in it at the
// end. When the folder cannot be made the test fails and Path() is empty.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "swingrun-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      path_ = pattern;
    } else {
      ADD_FAILURE() << "could not make a temporary folder from " << pattern;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // A path inside the folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
