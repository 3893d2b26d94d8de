#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// The command line of swingrun: every registered command as a CLI11 sub-command.
std::unique_ptr<CLI::App> MakeCommandLine();

// The command that `words` name, as deep as they go (`prefs list --data x` names `prefs list`), or
// `root` itself; `path` gets its full name ("swingrun prefs list").
const CLI::App& NamedCommand(const CLI::App& root, const std::vector<std::string>& words, std::string* path);

// Parses `args` (without the program name) and runs the command they name. `swingrun` alone, or with
// options only, is `swingrun play`. A command line that is not understood runs nothing: exit 2.
int RunCommandLine(std::vector<std::string> args);

}  // namespace app
