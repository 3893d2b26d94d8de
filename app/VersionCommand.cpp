// `swingrun version` (also `swingrun --version`): prints the version.
#include <cstdio>

#include "app/AppCommand.h"

namespace app {

namespace {

AppCommand::Registrar reg({"version", "print the version", [](CLI::App&) {
                             return [] {
                               std::printf("swingrun %s\n", SWINGRUN_VERSION);
                               return 0;
                             };
                           }});

}  // namespace

}  // namespace app
