#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <map>

#include "app/AppCommand.h"
#include "app/UsageError.h"
#include "frontend/desktop/SdlWindow.h"

namespace app {

namespace {

std::vector<const CLI::App*> Subcommands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App*) { return true; });
}

const CLI::App* Subcommand(const CLI::App& parent, const std::string& name) {
  for (const CLI::App* sub : Subcommands(parent)) {
    if (sub->get_name() == name) return sub;
  }
  return nullptr;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "-h" || a == "--help") return true;
  }
  return false;
}

// The runners of the commands, by name; filled while the command line is made.
std::map<std::string, AppCommand::Runner>& Runners() {
  static std::map<std::string, AppCommand::Runner> runners;
  return runners;
}

// What is left of a command line that was parsed, named: the first word that is not understood, then
// the rest.
std::string NotUnderstood(const std::vector<std::string>& left) {
  if (left.empty()) return "not understood";
  const std::string& first = left.front();
  std::string why = first.size() > 1 && first[0] == '-' ? "unknown option " + first : "unexpected word '" + first + "'";
  if (left.size() > 1) why += " (not understood: " + CLI::detail::join(left, " ") + ")";
  return why;
}

}  // namespace

std::unique_ptr<CLI::App> MakeCommandLine() {
  auto cli = std::make_unique<CLI::App>(
      "swingrun: a level-based 3D action runner. The game in a window or headless, and the tools for testers and "
      "designers.",
      "swingrun");
  cli->set_help_flag("-h,--help", "print the help of the command and do nothing else");
  cli->add_flag("--version")->description("print the version and exit");
  // One command a line: a second command's name later on is a stray word, not a second command.
  cli->require_subcommand(0, 1);
  cli->get_formatter()->column_width(34);
  std::vector<AppCommand> commands = AppCommand::All();
  std::sort(commands.begin(), commands.end(), [](const AppCommand& a, const AppCommand& b) { return a.name < b.name; });
  for (const AppCommand& command : commands) {
    CLI::App* sub = cli->add_subcommand(command.name, command.summary);
    Runners()[command.name] = command.declare(*sub);
  }
  // Set after the commands were added: they would inherit it.
  cli->footer(
      "Without a command, swingrun opens the game's window when there is a display (DISPLAY or WAYLAND_DISPLAY "
      "is set; `swingrun window`) and plays headless when there is none (`swingrun play`); options given "
      "without a command are play's. `swingrun help COMMAND` prints a command's options.");
  return cli;
}

const CLI::App& NamedCommand(const CLI::App& root, const std::vector<std::string>& words, std::string* path) {
  const CLI::App* current = &root;
  std::string name = root.get_name();
  for (const std::string& w : words) {
    if (w == "--") break;
    if (const CLI::App* sub = Subcommand(*current, w)) {
      current = sub;
      name += " " + w;
    }
  }
  if (path) *path = name;
  return *current;
}

int RunCommandLine(std::vector<std::string> args) {
  const std::unique_ptr<CLI::App> cli = MakeCommandLine();
  // No command: the window when there is a display, else the game headless; options without a
  // command are play's.
  if (args.empty()) {
    args.push_back(frontend::SdlWindow::DisplayAvailable() ? "window" : "play");
  } else if (args[0].size() > 1 && args[0][0] == '-' && args[0] != "-h" && args[0] != "--help" &&
             args[0] != "--version") {
    args.insert(args.begin(), "play");
  }
  std::string path;
  const CLI::App& named = NamedCommand(*cli, args, &path);
  const std::string command = path.size() > 9 ? path.substr(9) : std::string();  // without "swingrun "
  if (!args.empty() && args[0][0] != '-' && &named == cli.get()) {
    return UsageError("", "unknown command '" + args[0] + "'");
  }
  // A command made of sub-commands (`prefs list`) names the unknown one as such.
  if (const auto at = std::find(args.begin(), args.end(), named.get_name());
      at != args.end() && at + 1 != args.end() && !(*(at + 1)).empty() && (*(at + 1))[0] != '-' &&
      !Subcommands(named).empty()) {
    return UsageError(command, "unknown sub-command '" + *(at + 1) + "'");
  }
  // Asked for help, a command prints it and does nothing else, whatever else the line says.
  if (AsksForHelp(args)) {
    const std::string prev = path.substr(0, path.size() - named.get_name().size());
    std::fputs(named.help(prev.empty() ? "" : prev.substr(0, prev.size() - 1)).c_str(), stdout);
    return 0;
  }
  std::reverse(args.begin(), args.end());  // CLI11 takes the words last first
  try {
    cli->parse(args);
  } catch (const CLI::Success& e) {
    return cli->exit(e);
  } catch (const CLI::ExtrasError&) {
    return UsageError(command, NotUnderstood(cli->remaining(true)));
  } catch (const CLI::ParseError& e) {
    return UsageError(command, e.what());
  }
  if (cli->count("--version") > 0) {
    std::printf("swingrun %s\n", SWINGRUN_VERSION);
    return 0;
  }
  const std::vector<CLI::App*> chosen = cli->get_subcommands();
  if (chosen.empty()) {
    std::fputs(cli->help().c_str(), stdout);
    return 0;
  }
  return Runners().at(chosen.front()->get_name())();
}

}  // namespace app
