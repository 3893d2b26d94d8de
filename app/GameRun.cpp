#include "app/GameRun.h"

#include <cstdio>

#include "app/ContentFolder.h"
#include "bot/LevelStart.h"
#include "bot/SceneBuildWatch.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "game/GameModule.h"

namespace app {

GameRun::GameRun(GameOptions options) : options_(std::move(options)) {}

GameRun::~GameRun() { Shutdown(); }

bool GameRun::Boot(std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::string content = ContentFolder(options_.content);
  if (content.empty()) return fail("no content next to the executable or installed with it; give --content DIR");
  const std::string& profile = options_.profile.profile;
  const std::string dataFolder = options_.profile.DataFolder();
  engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{options_.seed});
  // The player's profile: its lock, settings store and analytics queue. A game that cannot keep what
  // the player does, or whose profile another game holds, does not start.
  if (std::string refused; !engine::InstallDesktopPlatform(*engine_, dataFolder, profile, &refused) ||
                           !engine::InstallLocalAnalytics(*engine_, dataFolder, &refused)) {
    return fail(refused);
  }
  engine_->GetSystem<engine::Platform>().IsTester(options_.tester);
  if (options_.fresh) {
    std::fprintf(stderr, "swingrun: --fresh: wiping profile '%s' in %s\n", profile.c_str(), dataFolder.c_str());
    engine::SettingsStore& store = engine_->GetSystem<engine::Platform>().Store();
    store.DeleteAll();
    store.Save();
  }
  game::Install(*engine_);
  if (std::string why; !engine::InstallDesktopAds(*engine_, content, AdSettingsOf(options_), &why)) return fail(why);
  // The engine's scene list keeps the library for as long as it needs it.
  auto library = std::make_shared<engine::ContentLibrary>(content, engine_->GetSystem<engine::ComponentRegistry>(),
                                                          engine_->Layers());
  if (!library->InstallInto(*engine_)) {
    std::string why = "the content in " + content + " cannot be played";
    for (auto& p : library->Problems()) why += "\n  " + p.ToString();
    return fail(why);
  }
  scenes_ = std::make_unique<bot::SceneBuildWatch>(*engine_);
  if (!engine_->Scenes().LoadScene(0)) {
    return fail(scenes_->Failed() ? scenes_->Error() : std::string("the main scene does not load"));
  }
  if (std::string why; options_.level > 0 && !bot::StoreStartLevel(options_.level, &why)) return fail(why);
  return true;
}

std::string GameRun::Failure() const { return scenes_ ? scenes_->Error() : std::string(); }

void GameRun::Shutdown() {
  if (engine_ && !shutDown_) engine_->Shutdown();
  shutDown_ = true;
}

}  // namespace app
