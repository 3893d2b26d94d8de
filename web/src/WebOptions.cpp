#include "web/src/WebOptions.h"

#include <CLI/CLI.hpp>

namespace web {

bool ParseWebOptions(int argc, char** argv, WebOptions& options, std::string* error) {
  CLI::App app("swingrun in the browser", "swingrun");
  app.add_flag("--bot", options.bot, "let the bot play");
  app.add_option("--level", options.level, "start at this level")->check(CLI::Range(1, 1000000));
  app.add_option("--seed", options.seed, "the random seed");
  app.add_flag("--fresh", options.fresh, "start from an empty profile");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace web
