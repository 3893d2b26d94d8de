#include "app/AppCommand.h"

namespace app {

std::vector<AppCommand>& AppCommand::All() {
  static std::vector<AppCommand> commands;
  return commands;
}

const AppCommand* AppCommand::Find(const std::string& name) {
  for (auto& c : All()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace app
