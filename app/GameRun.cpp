#include "app/GameRun.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/ContentFolder.h"
#include "bot/LevelStart.h"
#include "bot/SceneBuildWatch.h"
#include "bot/SessionRecord.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/slicer/Slicer.h"
#include "game/GameModule.h"
#include "game/flow/PlayableLevels.h"

namespace app {

GameRun::GameRun(GameOptions options, RecordSetup record) : options_(std::move(options)), record_(std::move(record)) {}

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
  if (record_.replay) {
    // The record's profile, in memory; analytics stay in memory too.
    const nlohmann::json header = nlohmann::json::parse(record_.replay->header, nullptr, false);
    if (!header.is_object() || !header.contains("profile")) return fail("the record's header holds no profile");
    auto store = std::make_unique<engine::MemorySettingsStore>();
    if (std::string why; !bot::RestoreStoredValues(header["profile"], *store, &why)) {
      return fail("the record's profile: " + why);
    }
    engine_->GetSystem<engine::Platform>().SetStore(std::move(store));
  } else if (std::string refused; !engine::InstallDesktopPlatform(*engine_, dataFolder, profile, &refused) ||
                                  !engine::InstallLocalAnalytics(*engine_, dataFolder, &refused)) {
    // The player's profile: its lock, settings store and analytics queue. A game that cannot keep what
    // the player does, or whose profile another game holds, does not start.
    return fail(refused);
  }
  engine_->GetSystem<engine::Platform>().IsTester(options_.tester);
  if (options_.fresh && !record_.replay) {
    std::fprintf(stderr, "swingrun: --fresh: wiping profile '%s' in %s\n", profile.c_str(), dataFolder.c_str());
    engine::SettingsStore& store = engine_->GetSystem<engine::Platform>().Store();
    store.DeleteAll();
    store.Save();
  }
  engine::AdSettings ads = AdSettingsOf(options_);
  if (!record_.path.empty() || record_.memory > 0) {
    nlohmann::json header = nlohmann::json::parse(record_.header, nullptr, false);
    if (!header.is_object()) header = nlohmann::json::object();
    header["mode"] = record_.mode;
    header["seed"] = options_.seed;
    header["level"] = options_.level;
    header["tester"] = options_.tester;
    engine::AdSettings recorded = ads;
    recorded.interactive = record_.interactiveAds;
    header["ads"] = bot::AdSettingsJson(recorded);
    recorder_ = std::make_unique<bot::SessionRecorder>();
    std::string why;
    const bool opened = record_.path.empty()
                            ? recorder_->OpenInMemory(record_.memory, *engine_, std::move(header), &why)
                            : recorder_->Open(record_.path, *engine_, std::move(header), &why);
    if (!opened) return fail(why);
  }
  game::Install(*engine_);
  if (std::string why; !engine::InstallDesktopAds(*engine_, content, ads, &why)) return fail(why);
  // The engine's scene list keeps the library for as long as it needs it.
  auto library = std::make_shared<engine::ContentLibrary>(content, engine_->GetSystem<engine::ComponentRegistry>(),
                                                          engine_->Layers());
  if (!library->InstallInto(*engine_)) {
    std::string why = "the content in " + content + " cannot be played";
    for (auto& p : library->Problems()) why += "\n  " + p.ToString();
    return fail(why);
  }
  // A list of the main scene alone boots to a menu where nothing can ever happen.
  if (const auto names = library->LoadSceneList()) {
    if (const auto problems = playable_levels::ListProblems(*names); !problems.empty()) {
      std::string why = "the content in " + content + " cannot be played";
      for (auto& p : problems) why += "\n  " + p.ToString();
      return fail(why);
    }
  }
  scenes_ = std::make_unique<bot::SceneBuildWatch>(*engine_);
  if (!engine_->Scenes().LoadScene(0)) {
    return fail(scenes_->Failed() ? scenes_->Error() : std::string("the main scene does not load"));
  }
  if (std::string why; options_.level > 0 && !bot::StoreStartLevel(options_.level, &why)) return fail(why);
  return true;
}

std::string GameRun::Failure() const { return scenes_ ? scenes_->Error() : std::string(); }

void GameRun::Tick(float dt) {
  if (recorder_) recorder_->BeforeTick();
  engine_->Tick(dt);
  if (recorder_) {
    // A recorded game waits for its cuts at the end of each frame, as the bot does, so that its replay
    // takes them up in the same frame however busy the machine was.
    engine_->GetSystem<engine::Slicer>().WaitIdle();
    recorder_->AfterTick(dt);
  }
}

void GameRun::Shutdown() {
  if (recorder_ && engine_ && !shutDown_) recorder_->Finish(nullptr);
  if (engine_ && !shutDown_) engine_->Shutdown();
  shutDown_ = true;
}

void GameRun::DropRecord() { recorder_.reset(); }

std::string GameRun::RecordError() const {
  // A record kept in memory for a bug report that ran out of room is not the run's failure.
  return recorder_ && !record_.path.empty() ? recorder_->Error() : std::string();
}

}  // namespace app
