// `swingrun play [options]` (also `swingrun [options]`): runs the game headless for a while of game time,
// starting from the main scene of the content's scene list. With --bot the bot plays (see BotCommand).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/ContentFolder.h"
#include "app/GameRun.h"
#include "app/PlayOptions.h"
#include "app/RecordOption.h"
#include "app/UsageError.h"
#include "bot/SaveReport.h"
#include "engine/core/Engine.h"
#include "engine/platform/QuitSignal.h"

namespace app {

int RunPlay(const PlayOptions& options) {
  // The bot has its own runner, so nothing below applies to it, not even the options check.
  if (options.bot) return RunBot(options);
  if (const std::string why = CheckGameOptions(options.game); !why.empty()) return UsageError(options.command, why);
  engine::InstallQuitSignalHandlers();
  RecordSetup record;
  if (!options.record.empty()) {
    record.path = options.record;
    record.header = RecordHeaderOf(options.command, ContentFolder(options.game.content));
  }
  GameRun run(options.game, record);
  std::string why;
  if (run.Boot(&why)) {
    engine::Engine& engine = run.Engine();
    // The end counts from the clock as Boot left it. With `--seconds 0` the game boots and shuts
    // down without a tick.
    const double end = engine.Time().time + options.seconds;
    // The small margin keeps a clock that rounding left just short of the end from costing an
    // extra frame. A quit signal or a failure ends the loop between frames.
    while (engine.Time().time < end - 1e-9 && !engine::QuitRequested() && why.empty()) {
      run.Tick(1.0f / 60.0f);
      why = run.Failure();
    }
  }
  // Runs after a failed Boot too. It must come before the checks below, since closing the record
  // and writing pending saves can themselves fail.
  run.Shutdown();
  // A failure of the game itself takes precedence over one of its record.
  if (why.empty() && !run.RecordError().empty()) why = "the record is not whole: " + run.RecordError();
  if (!why.empty()) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    return 1;
  }
  // Reached only when Boot succeeded, so run.Engine() has an engine to return.
  const std::string unsaved = bot::UnsavedProgress();
  const std::string unqueued = bot::UnqueuedEvents(run.Engine());
  std::printf("ran %.2f s of game time in %llu frames%s%s\n", run.Engine().Time().time,
              static_cast<unsigned long long>(run.Engine().Time().frameCount),
              unsaved.empty() ? "" : "; the progress is NOT STORED",
              unqueued.empty() ? "" : "; analytics events NOT QUEUED");
  if (!unsaved.empty()) std::fprintf(stderr, "swingrun: %s\n", unsaved.c_str());
  if (!unqueued.empty()) std::fprintf(stderr, "swingrun: %s\n", unqueued.c_str());
  // Lost progress or events win over the signal's exit status.
  if (!unsaved.empty() || !unqueued.empty()) return 1;
  // The shell's convention for a signal: SIGINT, number 2, gives 130.
  if (engine::QuitRequested()) return 128 + engine::QuitSignalNumber();
  return 0;
}

namespace {

AppCommand::Registrar reg({"play", "run the game headless for a while (the default command when there is no display)",
                           [](CLI::App& cmd) {
                             // Shared because the parser writes into it by reference and the
                             // returned runner reads it later, after this function has returned.
                             auto options = std::make_shared<PlayOptions>();
                             AddPlayOptions(cmd, *options);
                             return [options] { return RunPlay(*options); };
                           }});

}  // namespace

}  // namespace app
