// `swingrun check-content [DIR]`: loads every scene, template and house advert of a content folder and prints each
// problem on its own line as `file: object/path: field: what is wrong`; exits 1 when there is any.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/ContentFolder.h"
#include "app/OptionChecks.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerTable.h"
#include "engine/services/AdCreatives.h"
#include "engine/services/AdFrequencyCap.h"
#include "game/GameModule.h"
#include "game/flow/PlayableLevels.h"

namespace app {

namespace {

struct CheckOptions {
  std::string folder;
};

int CheckContent(const CheckOptions& options) {
  const std::string root = ContentFolder(options.folder);
  if (root.empty()) {
    std::fprintf(stderr, "check-content: no content next to the executable or installed with it; name a folder\n");
    return 1;
  }
  // The game's start-up registers every component type that content may name.
  engine::Engine engine;
  game::Install(engine);
  auto result = engine::ContentCheck::Run(root, engine.GetSystem<engine::ComponentRegistry>());
  // A folder whose every file is sound may still hold nothing to play: a list of the main scene alone,
  // or levels without a level controller. (A list that does not load is already reported above.)
  engine::LayerTable layers;
  auto library = std::make_shared<engine::ContentLibrary>(root, engine.GetSystem<engine::ComponentRegistry>(), layers);
  library->LoadLayerTable(layers);
  if (const auto names = library->LoadSceneList()) {
    for (auto& p : playable_levels::LevelProblems(*library, *names)) result.problems.push_back(std::move(p));
  }
  // The house adverts of the desktop ad service are content too.
  const auto adverts = engine::AdCreatives::Load(root, result.problems);
  engine::AdFrequencyCap::Load(root, result.problems);  // and their frequency cap
  for (const auto& p : result.problems) std::printf("%s\n", p.ToString().c_str());
  if (!result.problems.empty()) {
    std::fprintf(stderr, "check-content: %zu problem(s) in %s\n", result.problems.size(), root.c_str());
    return 1;
  }
  std::printf("check-content: %s is fine (%d scenes, %d templates, %zu adverts)\n", root.c_str(), result.scenes,
              result.templates, adverts.size());
  return 0;
}

AppCommand::Registrar reg({"check-content", "check every scene and template of a content folder", [](CLI::App& cmd) {
                             auto options = std::make_shared<CheckOptions>();
                             CLI::Option* positional =
                                 cmd.add_option("DIR", options->folder,
                                                "the content folder (default: the content the game plays)")
                                     ->check(ExistingFolder());
                             cmd.add_option("--content", options->folder, "the same as DIR")
                                 ->type_name("DIR")
                                 ->check(ExistingFolder())
                                 ->excludes(positional);
                             return [options] { return CheckContent(*options); };
                           }});

}  // namespace

}  // namespace app
