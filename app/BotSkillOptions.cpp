/*
 * Declares the two bot skill options, writing into the caller's floats and handing back the option
 * pointers so that the caller can refer to them later. CLI11 keeps references, so both floats must
 * outlive the parse; the App owns the options.
 */
#include "app/BotSkillOptions.h"

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"

namespace app {

BotSkillOptions AddBotSkillOptions(CLI::App& cmd, float& reactionDelay, float& aimError) {
  BotSkillOptions out;
  out.reactionDelay =
      cmd.add_option("--bot-reaction-delay", reactionDelay,
                     "with the bot, seconds between what it sees and its finger acting on it (default: 0, its best)")
          ->type_name("S")
          ->check(FiniteRange(0.0, 5.0));
  out.aimError = cmd.add_option("--bot-aim-error", aimError,
                                "with the bot, degrees its aim wanders to either side (default: 0, its best)")
                     ->type_name("DEG")
                     ->check(FiniteRange(0.0, 90.0));
  return out;
}

}  // namespace app
