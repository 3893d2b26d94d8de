#pragma once

#include <string>

namespace report {

// SHA-256 (hex) over every file below `folder`: each file's path relative to it and its bytes, in the
// order of the paths. Empty when the folder cannot be read.
std::string ContentChecksum(const std::string& folder);

}  // namespace report
