// `swingrun bot [options]` (also `swingrun play --bot`): boots the main scene from content and lets the bot
// play levels headless, as fast as the machine allows. One line per level end, then a summary; SIGINT
// and SIGTERM stop it after the current frame with the pending saves written and the summary printed.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/ContentFolder.h"
#include "app/PlayOptions.h"
#include "app/RecordOption.h"
#include "app/UsageError.h"
#include "bot/BotSession.h"
#include "bot/SaveReport.h"
#include "engine/core/Engine.h"
#include "engine/platform/QuitSignal.h"
#include "engine/services/AnalyticsServices.h"

namespace app {

// Fills a SessionOptions from the parsed options, boots a BotSession and plays until a bound or a
// stop ends it. A refused option or a missing data folder returns through UsageError before
// anything starts. After that the exit code is 1 for a failure, 128 plus the signal number for a
// quit signal, and 0 otherwise.
int RunBot(const PlayOptions& options) {
  const GameOptions& game = options.game;
  if (const std::string why = CheckGameOptions(game); !why.empty()) return UsageError(options.command, why);
  bot::SessionOptions session;
  session.seed = game.seed;
  session.content = ContentFolder(game.content);
  session.dataFolder = game.profile.DataFolder();
  session.profile = game.profile.profile;
  session.tracePath = options.trace;
  session.fresh = game.fresh;
  session.tester = game.tester;
  session.startLevel = game.level;
  session.ads = AdSettingsOf(game);
  session.stopRequested = engine::QuitRequested;
  options.botSkill.ApplyTo(session.bot);
  // Without --seconds the session keeps its own default for runSeconds.
  if (options.secondsGiven) session.runSeconds = options.seconds;
  if (!options.record.empty()) {
    session.recordPath = options.record;
    session.recordHeader = RecordHeaderOf(options.command, session.content);
  }
  // --seconds alone bounds the run by time; --levels, or neither, by levels.
  const int levels = options.levelsGiven || !options.secondsGiven ? options.levels : std::numeric_limits<int>::max();
  if (session.content.empty()) {
    std::fprintf(stderr, "swingrun: no content next to the executable or installed with it; give --content DIR\n");
    return 1;
  }
  if (session.dataFolder.empty()) {
    return UsageError(options.command, "no data folder: give --data DIR or set SWINGRUN_DATA");
  }
  // The lambda captures copies of the two strings, so it stays valid wherever the session options
  // are copied to.
  session.onWipe = [profile = session.profile, folder = session.dataFolder] {
    std::fprintf(stderr, "swingrun: --fresh: wiping profile '%s' in %s\n", profile.c_str(), folder.c_str());
  };

  // The handlers go in after the options were accepted and before Boot, so a signal during the
  // boot is already a quit request that the session can ask for through stopRequested.
  engine::InstallQuitSignalHandlers();
  bot::BotSession play(session);
  std::string error;
  if (!play.Boot(&error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  // Levels are asked for one at a time so that each result can be printed as soon as it exists.
  // The count is tested first, so no level beyond the last is started. With --seconds alone the
  // count is the largest int, and in practice PlayLevels returning false ends the loop.
  for (int i = 0; i < levels && play.PlayLevels(1); ++i) {
    const bot::LevelResult& r = play.Results().back();
    std::printf("level %lld (%s) %s in %.1f s, kills %d, best combo %d, coins +%d (total %d)\n",
                static_cast<long long>(r.level), r.scene.c_str(), r.won ? "won" : "lost", r.gameSeconds, r.kills,
                r.bestCombo, r.coinsEarned, r.coins);
    // Flushed per level, so a reader of a pipe or file sees progress while the run goes on.
    std::fflush(stdout);
  }
  if (play.Stopped() == bot::BotStop::SceneNotBuilt) {
    std::fprintf(stderr, "swingrun: %s\n", play.SceneError().c_str());
    return 1;
  }
  // The summary so far, also after a quit signal, once the game has ended and its saves are written.
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // The wall time was taken just before this, so ending the game does not count in it. The checks
  // for unsaved progress, unqueued events and a broken record come after End, because they report
  // on what was written by then.
  play.End();
  const std::string unsaved = bot::UnsavedProgress();
  const std::string unqueued = bot::UnqueuedEvents(play.Engine());
  // A record that is not whole ends the command before the summary is printed.
  if (const std::string why = play.RecordError(); !why.empty()) {
    std::fprintf(stderr, "swingrun: the record is not whole: %s\n", why.c_str());
    return 1;
  }
  int won = 0;
  for (const auto& r : play.Results()) won += r.won ? 1 : 0;
  // Stored levels count from 0 and printed ones from 1: a stored 4 is shown as level 5.
  const long long storedLevel = static_cast<long long>(play.StoredLevel()) + 1;
  const std::size_t notQueued = play.Engine().GetSystem<engine::AnalyticsServices>().NotQueued();
  // Lost levels are the rest: 5 results with 3 won print 2 lost. The temporary string behind the
  // last c_str() lives until the whole printf call is done.
  std::printf("played %zu levels: %d won, %zu lost; %s level %lld, coins %d; %.1f game s in %.2f wall s%s\n",
              play.Results().size(), won, play.Results().size() - static_cast<size_t>(won),
              unsaved.empty() ? "stored" : "NOT STORED", storedLevel, play.StoredCoins(), play.Engine().Time().time,
              wall, notQueued ? ("; " + std::to_string(notQueued) + " analytics events NOT QUEUED").c_str() : "");
  // Flushed before the problems go to stderr, so the summary comes first when both end up in one
  // place.
  std::fflush(stdout);
  bool failed = false;
  // Prints every problem of the three, not just the first. Any of them makes the exit code 1, even
  // after a quit signal.
  for (const std::string* why : {&unsaved, &unqueued, &play.TraceError()}) {
    if (why->empty()) continue;
    std::fprintf(stderr, "swingrun: %s\n", why->c_str());
    failed = true;
  }
  if (failed) return 1;
  switch (play.Stopped()) {
    case bot::BotStop::LevelTimeLimit:
      std::fprintf(stderr, "swingrun: level %lld did not end within the time limit\n", storedLevel);
      return 1;
    case bot::BotStop::StopRequested:
      // The shell's convention for a process ended by a signal: SIGINT (2) gives 130, SIGTERM (15)
      // gives 143.
      return 128 + engine::QuitSignalNumber();
    case bot::BotStop::None:
    case bot::BotStop::RunTimeUp:
    case bot::BotStop::SceneNotBuilt:
      break;
  }
  return 0;
}

namespace {

// Parsing writes into the options after this lambda has returned, and the runner reads them later
// still. The runner's copy of the shared pointer keeps them alive until then.
AppCommand::Registrar reg({"bot", "the bot plays levels headless through pointer input", [](CLI::App& cmd) {
                             auto options = std::make_shared<PlayOptions>();
                             options->bot = true;
                             AddPlayOptions(cmd, *options);
                             return [options] { return RunBot(*options); };
                           }});

}  // namespace

}  // namespace app
