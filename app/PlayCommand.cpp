// `swingrun [play] [--seconds S] [--seed N] [--content DIR] [--data DIR] [--profile NAME]`: runs the game headless for
// a while of game time, starting from the main scene of the content's scene list.
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/QuitSignal.h"
#include "engine/services/AnalyticsServices.h"
#include "game/GameModule.h"

namespace app {

int RunBotPlay(const std::vector<std::string>& args);

int RunHeadless(const std::vector<std::string>& args) {
  Options opts(args);
  // `play --bot` hands the game to the bot, which plays it through pointer input.
  if (opts.Has("--bot")) {
    std::vector<std::string> rest;
    for (auto& a : args) {
      if (a != "--bot") rest.push_back(a);
    }
    return RunBotPlay(rest);
  }
  const float seconds = opts.Float("--seconds", 3.0f);
  const int seed = opts.Int("--seed", 1);
  const std::string content = opts.String("--content", SWINGRUN_CONTENT_DIR);
  const std::string profile = opts.String("--profile", "default");
  if (!opts.Errors().empty()) {
    for (auto& e : opts.Errors()) std::fprintf(stderr, "swingrun: %s\n", e.c_str());
    return 2;
  }
  engine::InstallQuitSignalHandlers();
  engine::Engine engine(engine::EngineOptions{static_cast<std::uint64_t>(seed)});
  // The player's profile: settings store, analytics queue. Without a usable data folder the game still
  // runs, keeping its settings in memory (the reason is logged).
  const std::string dataFolder = engine::ResolveDataFolder(opts.String("--data", ""));
  engine::InstallDesktopPlatform(engine, dataFolder, profile);
  if (!dataFolder.empty()) engine::InstallLocalAnalytics(engine, dataFolder);
  game::Install(engine);
  // The engine's scene list keeps the library for as long as it needs it.
  auto library =
      std::make_shared<engine::ContentLibrary>(content, engine.GetSystem<engine::ComponentRegistry>(), engine.Layers());
  if (!library->InstallInto(engine)) {
    for (auto& p : library->Problems()) std::fprintf(stderr, "%s\n", p.ToString().c_str());
    std::fprintf(stderr, "swingrun: the content in %s cannot be played\n", content.c_str());
    return 1;
  }
  if (!engine.Scenes().LoadScene(0)) return 1;
  const double end = engine.Time().time + seconds;
  while (engine.Time().time < end - 1e-9 && !engine::QuitRequested()) engine.Tick(1.0f / 60.0f);
  engine.Shutdown();
  std::printf("ran %.2f s of game time in %llu frames\n", engine.Time().time,
              static_cast<unsigned long long>(engine.Time().frameCount));
  return 0;
}

namespace {
AppCommand::Registrar reg(
    {"play",
     "play [--bot] [--seconds S] [--seed N] [--content DIR] [--data DIR] [--profile NAME]   run the game headless",
     RunHeadless});
}

}  // namespace app
