/*
 * Builds the command list on first use, so registrars may run in any order.
 */
#include "app/AppCommand.h"

namespace app {

std::vector<AppCommand>& AppCommand::All() {
  static std::vector<AppCommand> commands;
  return commands;
}

}  // namespace app
