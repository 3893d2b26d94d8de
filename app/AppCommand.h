#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// A sub-command of the swingrun executable (`swingrun NAME options...`). Each command registers itself
// from its own source file with a static AppCommand::Registrar:
//
//   AppCommand::Registrar reg({"name", "what it does, in one line", [](CLI::App& cmd) {
//     auto options = std::make_shared<MyOptions>();
//     cmd.add_option("--count", options->count, "how many")->check(CLI::Range(1, 100));
//     return [options] { return Run(*options); };
//   }});
//
// `declare` declares every option and argument of the command on its CLI11 sub-command and answers
// what runs the command once the whole command line has been parsed and checked. Nothing may happen
// while declaring or parsing: `--help` and a refused command line must leave everything untouched.
//
// A command that runs the game declares the shared options with AddGameOptions (GameOptions.h: --data,
// --profile, --seed, --content, --level, --fresh), checks them with CheckGameOptions, installs the quit
// signal handlers and boots the game with GameRun (GameRun.h), or with BotSession when the bot plays.
struct AppCommand {
  using Runner = std::function<int()>;

  std::string name;
  std::string summary;
  std::function<Runner(CLI::App& cmd)> declare;

  static std::vector<AppCommand>& All();

  struct Registrar {
    explicit Registrar(AppCommand command) { All().push_back(std::move(command)); }
  };
};

}  // namespace app
