// `swingrun help [COMMAND...]`: the help of swingrun or of one of its commands (`help prefs set`).
// `help --man` prints the manual page and `help --bash-completion` the bash completion script, both
// made from the same declarations as the help, for the installed package.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/CommandLine.h"
#include "app/CommandLineDocs.h"
#include "app/UsageError.h"

namespace app {

namespace {

struct HelpOptions {
  std::vector<std::string> words;
  bool man = false;
  bool completion = false;
};

int Help(const CLI::App& root, const HelpOptions& options) {
  if (options.man) {
    std::fputs(ManPage(root).c_str(), stdout);
    return 0;
  }
  if (options.completion) {
    std::fputs(BashCompletion(root).c_str(), stdout);
    return 0;
  }
  std::string path;
  const CLI::App& named = NamedCommand(root, options.words, &path);
  if (path != root.get_name() + (options.words.empty() ? "" : " ") + CLI::detail::join(options.words, " ")) {
    return UsageError("help", "no command '" + CLI::detail::join(options.words, " ") + "'");
  }
  const std::string prev = &named == &root ? std::string() : path.substr(0, path.size() - named.get_name().size() - 1);
  std::fputs(named.help(prev).c_str(), stdout);
  return 0;
}

AppCommand::Registrar reg({"help", "print the help of swingrun or of a command", [](CLI::App& cmd) {
                             auto options = std::make_shared<HelpOptions>();
                             cmd.add_option("COMMAND", options->words, "the command (and sub-command) to explain");
                             CLI::Option* man =
                                 cmd.add_flag("--man", options->man, "print the manual page (roff) instead");
                             cmd.add_flag("--bash-completion", options->completion,
                                          "print the bash completion script instead")
                                 ->excludes(man);
                             const CLI::App* root = cmd.get_parent();
                             return [options, root] { return Help(*root, *options); };
                           }});

}  // namespace

}  // namespace app
