#pragma once

#include <string>

namespace CLI {
class App;
}

namespace app {

// The manual page of swingrun (roff, section 6), made from the declared commands and options.
std::string ManPage(const CLI::App& root);

// A bash completion script that completes command names, sub-command names and option names.
std::string BashCompletion(const CLI::App& root);

}  // namespace app
