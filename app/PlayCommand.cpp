// `swingrun play [options]` (also `swingrun [options]`): runs the game headless for a while of game time,
// starting from the main scene of the content's scene list. With --bot the bot plays (see BotCommand).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/ContentFolder.h"
#include "app/PlayOptions.h"
#include "app/UsageError.h"
#include "bot/LevelStart.h"
#include "bot/SceneBuildWatch.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QuitSignal.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "game/GameModule.h"

namespace app {

int RunPlay(const PlayOptions& options) {
  if (options.bot) return RunBot(options);
  const GameOptions& game = options.game;
  if (const std::string why = CheckGameOptions(game); !why.empty()) return UsageError(options.command, why);
  const std::string content = ContentFolder(game.content);
  if (content.empty()) {
    std::fprintf(stderr, "swingrun: no content next to the executable or installed with it; give --content DIR\n");
    return 1;
  }
  const std::string& profile = game.profile.profile;
  const std::string dataFolder = game.profile.DataFolder();
  if (game.fresh)
    std::fprintf(stderr, "swingrun: --fresh: wiping profile '%s' in %s\n", profile.c_str(), dataFolder.c_str());

  engine::InstallQuitSignalHandlers();
  engine::Engine engine(engine::EngineOptions{game.seed});
  // The player's profile: its lock, settings store and analytics queue. A game that cannot keep what
  // the player does, or whose profile another game holds, does not start.
  if (std::string refused; !engine::InstallDesktopPlatform(engine, dataFolder, profile, &refused) ||
                           !engine::InstallLocalAnalytics(engine, dataFolder, &refused)) {
    std::fprintf(stderr, "swingrun: %s\n", refused.c_str());
    return 1;
  }
  if (game.fresh) {
    engine::SettingsStore& store = engine.GetSystem<engine::Platform>().Store();
    store.DeleteAll();
    store.Save();
  }
  game::Install(engine);
  if (std::string why; !engine::InstallDesktopAds(engine, content, AdSettingsOf(game), &why)) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    return 1;
  }
  // The engine's scene list keeps the library for as long as it needs it.
  auto library =
      std::make_shared<engine::ContentLibrary>(content, engine.GetSystem<engine::ComponentRegistry>(), engine.Layers());
  if (!library->InstallInto(engine)) {
    for (auto& p : library->Problems()) std::fprintf(stderr, "%s\n", p.ToString().c_str());
    std::fprintf(stderr, "swingrun: the content in %s cannot be played\n", content.c_str());
    return 1;
  }
  const SceneBuildWatch scenes(engine);
  std::string why;
  if (!engine.Scenes().LoadScene(0)) why = scenes.Failed() ? scenes.Error() : "the main scene does not load";
  if (why.empty() && game.level > 0) StoreStartLevel(game.level, &why);
  const double end = engine.Time().time + options.seconds;
  while (why.empty() && engine.Time().time < end - 1e-9 && !engine::QuitRequested()) {
    engine.Tick(1.0f / 60.0f);
    if (scenes.Failed()) why = scenes.Error();
  }
  engine.Shutdown();
  if (!why.empty()) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    return 1;
  }
  std::printf("ran %.2f s of game time in %llu frames\n", engine.Time().time,
              static_cast<unsigned long long>(engine.Time().frameCount));
  if (engine::QuitRequested()) return 128 + engine::QuitSignalNumber();
  return 0;
}

namespace {

AppCommand::Registrar reg({"play", "run the game headless for a while (the default command)", [](CLI::App& cmd) {
                             auto options = std::make_shared<PlayOptions>();
                             AddPlayOptions(cmd, *options);
                             return [options] { return RunPlay(*options); };
                           }});

}  // namespace

}  // namespace app
