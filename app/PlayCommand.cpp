// `swingrun [play] [--seconds S] [--seed N]`: runs the game headless for a while of game time.
#include <cstdio>
#include <string>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "game/GameModule.h"

namespace app {

int RunHeadless(const std::vector<std::string>& args) {
  Options opts(args);
  const float seconds = opts.Float("--seconds", 3.0f);
  const int seed = opts.Int("--seed", 1);
  if (!opts.Errors().empty()) {
    for (auto& e : opts.Errors()) std::fprintf(stderr, "swingrun: %s\n", e.c_str());
    return 2;
  }
  engine::Engine engine(engine::EngineOptions{static_cast<std::uint64_t>(seed)});
  game::Install(engine);
  engine.Scenes().SetSceneList({engine::SceneEntry{"Main", [](engine::Engine&) { return true; }}});
  if (!engine.Scenes().LoadScene(0)) return 1;
  engine.RunSeconds(seconds);
  std::printf("ran %.2f s of game time in %llu frames\n", engine.Time().time,
              static_cast<unsigned long long>(engine.Time().frameCount));
  return 0;
}

namespace {
AppCommand::Registrar reg({"play", "play [--seconds S] [--seed N]   run the game headless", RunHeadless});
}

}  // namespace app
