#pragma once

#include <string>

namespace app {

// The content the executable plays when no --content is given: `content/` next to the executable (the
// build tree links it there), else the installed content (`../share/swingrun/content` from the
// executable's folder, wherever the prefix is). Empty when neither exists.
std::string DefaultContentFolder();

// `given` when it is not empty, else DefaultContentFolder().
std::string ContentFolder(const std::string& given);

}  // namespace app
