#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// A sub-command of the swingrun executable (`swingrun NAME args...`). Each command registers itself
// from its own source file with a static AppCommand::Registrar.
struct AppCommand {
  std::string name;
  std::string usage;
  std::function<int(const std::vector<std::string>& args)> run;

  static std::vector<AppCommand>& All();
  static const AppCommand* Find(const std::string& name);

  struct Registrar {
    explicit Registrar(AppCommand command) { All().push_back(std::move(command)); }
  };
};

}  // namespace app
