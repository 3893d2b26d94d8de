// swingrun: the game, headless, and the tools for testers and designers.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppCommand.h"

namespace app {
int RunHeadless(const std::vector<std::string>& args);
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--version" || args[0] == "version")) {
    std::printf("swingrun %s\n", SWINGRUN_VERSION);
    return 0;
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "help")) {
    std::printf("usage: swingrun [command] [options]\n");
    for (auto& c : app::AppCommand::All()) std::printf("  %s\n", c.usage.c_str());
    return 0;
  }
  if (args.empty() || args[0].rfind("--", 0) == 0) return app::RunHeadless(args);
  const app::AppCommand* cmd = app::AppCommand::Find(args[0]);
  if (!cmd) {
    std::fprintf(stderr, "swingrun: unknown command '%s' (try --help)\n", args[0].c_str());
    return 2;
  }
  return cmd->run(std::vector<std::string>(args.begin() + 1, args.end()));
}
