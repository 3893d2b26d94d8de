// `swingrun check-content [DIR]`: loads every scene and template of a content folder and prints each
// problem on its own line as `file: object/path: field: what is wrong`; exits 1 when there is any.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Engine.h"
#include "game/GameModule.h"

namespace app {

namespace {

int CheckContent(const std::vector<std::string>& args) {
  Options opts(args);
  const std::vector<std::string> positional = opts.Positional({"--content"});
  if (positional.size() > 1) {
    std::fprintf(stderr, "swingrun: check-content takes one content folder, not %zu\n", positional.size());
    return 2;
  }
  const std::string root = positional.empty() ? opts.String("--content", SWINGRUN_CONTENT_DIR) : positional[0];
  // The game's start-up registers every component type that content may name.
  engine::Engine engine;
  game::Install(engine);
  const auto result = engine::ContentCheck::Run(root, engine.GetSystem<engine::ComponentRegistry>());
  for (const auto& p : result.problems) std::printf("%s\n", p.ToString().c_str());
  if (!result.problems.empty()) {
    std::fprintf(stderr, "check-content: %zu problem(s) in %s\n", result.problems.size(), root.c_str());
    return 1;
  }
  std::printf("check-content: %s is fine (%d scenes, %d templates)\n", root.c_str(), result.scenes, result.templates);
  return 0;
}

AppCommand::Registrar reg({"check-content", "check-content [DIR]            check every scene and template",
                           CheckContent});

}  // namespace

}  // namespace app
