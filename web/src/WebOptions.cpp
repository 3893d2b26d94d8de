/*
 * Reads the page's arguments into WebOptions with CLI11; an option that is not given keeps the
 * default from the struct.
 */
#include "web/src/WebOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>

namespace web {

// The options are bound by reference, so after a false return some may already be changed and the
// caller should not start the game with them.
bool ParseWebOptions(int argc, char** argv, WebOptions& options, std::string* error) {
  CLI::App app("swingrun in the browser", "swingrun");
  app.add_flag("--bot", options.bot, "let the bot play");
  app.add_option("--level", options.level, "start at this level")->check(CLI::Range(1, 1000000));
  app.add_option("--seed", options.seed, "the random seed");
  app.add_flag("--fresh", options.fresh, "start from an empty profile");
  app.add_flag("--tester", options.tester, "tester mode: the cheat hold and the QA console's button");
  app.add_option("--stop-at", options.stopAt, "stand still from this many game seconds on")
      ->check(CLI::Validator(
          [](std::string& text) {
            const double t = std::strtod(text.c_str(), nullptr);
            // CLI11 takes an empty string as accepted and other text as the error: "2.5" passes,
            // "4000" and "inf" are refused.
            return std::isfinite(t) && t >= 0.0 && t <= 3600.0 ? std::string() : "needs 0 to 3600 seconds";
          },
          "SECONDS"));
  app.add_flag("--bench", options.bench, "time the frames of the bot's finish fight");
  app.add_option("--max-pixel-ratio", options.maxPixelRatio, "drawing pixels per CSS pixel at most")
      ->check(CLI::Range(0.5, 4.0));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace web
