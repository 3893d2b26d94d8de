/*
 * Declares the bot's skill options and turns what was parsed into bot settings. Parsing writes
 * straight into the caller's BotSkill, which must therefore outlive the parse, and ApplyTo gives
 * the right answer only after it. Fields that no option touched keep their negative start value,
 * which is how the two halves agree on what was not given.
 */
#include "app/BotSkillOptions.h"

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"
#include "bot/Bot.h"

namespace app {

// Zero counts as given: --bot-human-like with --bot-aim-error 0 aims without error but keeps the
// human-like delay and finger speed. Only these three settings are written; the others stay as the
// caller had them.
void BotSkill::ApplyTo(bot::BotSettings& settings) const {
  const bot::BotSettings base = humanLike ? bot::BotSettings::HumanLike() : bot::BotSettings{};
  settings.reactionDelay = reactionDelay >= 0.0f ? reactionDelay : base.reactionDelay;
  settings.aimError = aimError >= 0.0f ? aimError : base.aimError;
  settings.fingerSpeed = fingerSpeed >= 0.0f ? fingerSpeed : base.fingerSpeed;
}

BotSkillOptions AddBotSkillOptions(CLI::App& cmd, BotSkill& skill) {
  BotSkillOptions out;
  out.humanLike = cmd.add_flag("--bot-human-like", skill.humanLike,
                               "with the bot, play as a person's hand does: 0.25 s reaction delay, 8 degrees of aim "
                               "error, a finger that crosses the screen at most 3 times a second (the options below "
                               "change one of them)");
  // The lower bound of 0, here and on the two options below, keeps negative values free to mean
  // "not given".
  out.reactionDelay =
      cmd.add_option("--bot-reaction-delay", skill.reactionDelay,
                     "with the bot, seconds between what it sees and its finger acting on it (default: 0, its best)")
          ->type_name("S")
          ->check(FiniteRange(0.0, 5.0));
  out.aimError = cmd.add_option("--bot-aim-error", skill.aimError,
                                "with the bot, degrees its aim wanders to either side (default: 0, its best)")
                     ->type_name("DEG")
                     ->check(FiniteRange(0.0, 90.0));
  out.fingerSpeed = cmd.add_option("--bot-finger-speed", skill.fingerSpeed,
                                   "with the bot, the fastest its finger moves, in screen widths a second (default: 0, "
                                   "no limit)")
                        ->type_name("W")
                        ->check(FiniteRange(0.0, 1000.0));
  return out;
}

}  // namespace app
