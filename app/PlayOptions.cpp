/*
 * Declares the one option set that `play` and `bot` share, with the bot's options tied to `--bot`
 * only where that flag is optional. The value of `out.bot` on entry decides which command is being
 * declared. The parser writes into `out` later, so it must stay alive until then.
 */
#include "app/PlayOptions.h"

#include <CLI/CLI.hpp>
#include <limits>

#include "app/BotSkillOptions.h"
#include "app/OptionChecks.h"
#include "app/RecordOption.h"

namespace app {

void AddPlayOptions(CLI::App& cmd, PlayOptions& out) {
  out.command = cmd.get_name();
  const bool botCommand = out.bot;
  CLI::Option* bot = cmd.add_flag("--bot", out.bot,
                                  botCommand ? "the bot plays (always, for this command)"
                                             : "the bot plays through pointer input (the same as `swingrun bot`)");
  // secondsGiven separates a typed `--seconds 3` from the default 3, which the bot must not take
  // as a limit.
  cmd.add_option_function<double>(
         "--seconds",
         [&out](double s) {
           out.seconds = s;
           out.secondsGiven = true;
         },
         "game seconds to run (default: 3; with the bot: stop after this many, default: no limit)")
      ->type_name("S")
      ->check(FiniteRange(0.0, 1e7));
  // In the same way, levelsGiven tells `--levels 3` from the untouched default.
  CLI::Option* levels = cmd.add_option_function<int>(
                               "--levels",
                               [&out](int n) {
                                 out.levels = n;
                                 out.levelsGiven = true;
                               },
                               "with the bot, the levels to play (default: 3, or no limit with --seconds)")
                            ->type_name("N")
                            ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  CLI::Option* trace = cmd.add_option("--trace", out.trace, "with the bot, write what happened as JSON lines to FILE")
                           ->type_name("FILE")
                           ->check(AValue());
  const BotSkillOptions skill = AddBotSkillOptions(cmd, out.botSkill);
  // The `bot` command starts with the flag already true, so requiring it there would refuse
  // `swingrun bot --levels 5` for lacking `--bot`.
  if (!botCommand) {
    levels->needs(bot);
    trace->needs(bot);
    skill.reactionDelay->needs(bot);
    skill.aimError->needs(bot);
    skill.fingerSpeed->needs(bot);
    skill.humanLike->needs(bot);
  }
  AddRecordOption(cmd, out.record);
  AddGameOptions(cmd, out.game);
}

}  // namespace app
