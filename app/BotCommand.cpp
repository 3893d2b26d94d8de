// `swingrun bot [--levels N] [--seed S] [--data DIR] [--trace FILE] [--fresh] [--content DIR]`: boots the
// main scene from content and lets the bot play N levels headless, as fast as the machine allows. One
// line per level end, then a summary.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"

namespace app {

int RunBotPlay(const std::vector<std::string>& args) {
  Options opts(args);
  const int levels = opts.Int("--levels", 3);
  const int seed = opts.Int("--seed", 1);
  SessionOptions session;
  session.seed = static_cast<std::uint64_t>(seed);
  session.content = opts.String("--content", SWINGRUN_CONTENT_DIR);
  session.dataFolder = engine::ResolveDataFolder(opts.String("--data", ""));
  session.tracePath = opts.String("--trace", "");
  session.fresh = opts.Has("--fresh");
  if (levels < 1) std::fprintf(stderr, "swingrun: --levels must be at least 1\n");
  if (!opts.Errors().empty() || levels < 1) {
    for (auto& e : opts.Errors()) std::fprintf(stderr, "swingrun: %s\n", e.c_str());
    return 2;
  }
  if (session.dataFolder.empty()) {
    std::fprintf(stderr, "swingrun: no data folder (give --data DIR or set SWINGRUN_DATA)\n");
    return 2;
  }

  BotSession play(session);
  std::string error;
  if (!play.Boot(&error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  bool finished = true;
  for (int i = 0; i < levels && finished; ++i) {
    finished = play.PlayLevels(1);
    if (!finished) break;
    const LevelResult& r = play.Results().back();
    std::printf("level %d %s in %.1f s, kills %d, best combo %d, coins %d\n", r.level, r.won ? "won" : "lost",
                r.gameSeconds, r.kills, r.bestCombo, r.coins);
    std::fflush(stdout);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  int won = 0;
  for (const auto& r : play.Results()) won += r.won ? 1 : 0;
  std::printf("played %zu levels: %d won, %zu lost; stored level %d, coins %d; %.1f game s in %.2f wall s\n",
              play.Results().size(), won, play.Results().size() - static_cast<size_t>(won), play.StoredLevel() + 1,
              play.StoredCoins(), play.Engine().Time().time, wall);
  if (!finished) {
    std::fprintf(stderr, "swingrun: level %d did not end within the time limit\n", play.StoredLevel() + 1);
    return 1;
  }
  return 0;
}

namespace {
AppCommand::Registrar reg({"bot",
                           "bot [--levels N] [--seed S] [--data DIR] [--trace FILE] [--fresh] [--content DIR]   "
                           "the bot plays N levels headless",
                           RunBotPlay});
}

}  // namespace app
