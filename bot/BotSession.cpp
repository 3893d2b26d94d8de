#include "bot/BotSession.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "bot/BotTraceStore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/slicer/Slicer.h"
#include "game/GameModule.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/save/SLS.h"
#include "game/ui/LevelUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/UiComponents.h"

namespace app {

BotSession::BotSession(SessionOptions options) : options_(std::move(options)) {
  if (!options_.tracePath.empty()) traceFile_.open(options_.tracePath, std::ios::out | std::ios::trunc);
}

BotSession::~BotSession() {
  bot_.reset();
  if (engine_) engine_->Shutdown();
}

bool BotSession::Boot(std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!options_.tracePath.empty() && !traceFile_) return fail("cannot write the trace file " + options_.tracePath);
  engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{options_.seed});
  engine_->GetLogger().SetConsole(false);
  engine_->GetLogger().AddSink([this](const engine::LogLine& line) {
    if (line.level < engine::LogLevel::Info) return;
    Trace(nlohmann::json{{"log", engine::ToString(line.level)}, {"text", line.text}}.dump());
  });

  std::unique_ptr<engine::SettingsStore> store;
  if (options_.dataFolder.empty()) {
    store = std::make_unique<engine::MemorySettingsStore>();
  } else {
    std::string why;
    store = engine::SqliteSettingsStore::Open(engine::ProfileStorePath(options_.dataFolder, "default"), &why);
    if (!store) return fail("cannot open the store in " + options_.dataFolder + ": " + why);
  }
  if (options_.fresh) store->DeleteAll();
  engine_->GetSystem<engine::Platform>().SetStore(
      std::make_unique<BotTraceStore>(std::move(store), [this](std::string_view key, std::string_view value) {
        Trace(nlohmann::json{{"store", std::string(key)}, {"value", std::string(value)}, {"t", engine_->Time().time}}
                  .dump());
      }));

  engine_->GetSystem<engine::Platform>().SetDeviceId(engine::MakeDeviceId(engine::ReadMachineIdentity(), "default"));
  // Analytics go to the profile's local queue, as in a normal game.
  if (!options_.dataFolder.empty()) engine::InstallLocalAnalytics(*engine_, options_.dataFolder);
  game::Install(*engine_);
  RegisterUiComponents(engine_->GetSystem<engine::ComponentRegistry>());
  library_ = std::make_shared<engine::ContentLibrary>(options_.content, engine_->GetSystem<engine::ComponentRegistry>(),
                                                      engine_->Layers());
  if (!library_->InstallInto(*engine_)) {
    std::string why = "the content in " + options_.content + " cannot be played";
    for (auto& p : library_->Problems()) why += "\n  " + p.ToString();
    return fail(why);
  }
  if (!engine_->Scenes().LoadScene(0)) {
    std::string why = "the main scene does not load";
    for (const auto& line : trace_) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("log", "") == "error") why += "\n  " + j.value("text", "");
    }
    return fail(why);
  }
  GameC* game = GameC::Instance();
  if (!game) return fail("the main scene has no game session");
  game->OnLevelStart.AddFor(game, [this](int index) { OnLevelStart(index); });
  game->OnLevelEnd.AddFor(game, [this](bool won) { OnLevelEnd(won); });
  if (SaveLoadData* data = SLS::Data()) {
    lastCoins_ = data->Game.Coins.Value();
    data->Game.Coins.OnValueChanged.AddFor(game, [this](int coins) {
      if (coins > lastCoins_) coinsCollected_ += coins - lastCoins_;
      lastCoins_ = coins;
    });
  }
  bot_ = std::make_unique<Bot>(*engine_, options_.bot);
  return true;
}

void BotSession::Trace(const std::string& json) {
  trace_.push_back(json);
  if (traceFile_) traceFile_ << json << '\n';
}

int BotSession::StoredLevel() const {
  const SaveLoadData* data = SLS::Data();
  return data ? data->Game.Level.Value() : -1;
}

int BotSession::StoredCoins() const {
  const SaveLoadData* data = SLS::Data();
  return data ? data->Game.Coins.Value() : -1;
}

void BotSession::OnLevelStart(int index) {
  levelStartTime_ = engine_->Time().time;
  kills_ = 0;
  lastCombo_ = 0;
  Trace(nlohmann::json{{"event", "level_start"}, {"level", index + 1}, {"t", levelStartTime_}}.dump());
}

void BotSession::OnLevelEnd(bool won) {
  Observe();  // kills of this frame
  LevelResult r;
  r.level = StoredLevel() + 1;
  r.won = won;
  r.gameSeconds = engine_->Time().time - levelStartTime_;
  r.kills = kills_;
  if (MenuUI* menu = MenuUI::Instance(); menu && menu->LevelUI()) {
    // The HUD takes the running combo as the best one when it hears the end, after this.
    r.bestCombo = std::max(menu->LevelUI()->MaxComboScore(), menu->LevelUI()->ComboScore());
  }
  r.coins = StoredCoins();
  results_.push_back(r);
  Trace(nlohmann::json{{"event", "level_end"},
                       {"level", r.level},
                       {"won", r.won},
                       {"seconds", r.gameSeconds},
                       {"kills", r.kills},
                       {"best_combo", r.bestCombo},
                       {"coins", r.coins},
                       {"t", engine_->Time().time}}
            .dump());
}

void BotSession::Observe() {
  // Each level's controller announces the start of the run and of the finish fight.
  if (LevelController* level = LevelController::Instance(); level && level != watchedLevel_.Get()) {
    watchedLevel_ = level;
    level->OnStartPlay.AddFor(level, [this] {
      Trace(nlohmann::json{{"event", "run_start"}, {"t", engine_->Time().time}}.dump());
    });
    level->OnStartFinish.AddFor(level, [this] {
      Trace(nlohmann::json{{"event", "finish_start"}, {"t", engine_->Time().time}}.dump());
    });
  }
  if (MenuUI* menu = MenuUI::Instance(); menu && menu->LevelUI()) {
    const int combo = menu->LevelUI()->ComboScore();
    if (combo > lastCombo_) kills_ += combo - lastCombo_;
    lastCombo_ = combo;
  }
  auto& analytics = engine_->GetSystem<engine::AnalyticsServices>();
  if (analytics.LastRecordedSequence() <= lastEventSequence_) return;
  for (const auto& ev : analytics.Recorded()) {
    if (ev.sequence <= lastEventSequence_) continue;
    lastEventSequence_ = ev.sequence;
    nlohmann::json properties = nlohmann::json::parse(ev.properties, nullptr, false);
    if (properties.is_discarded()) properties = ev.properties;
    Trace(nlohmann::json{{"analytics", ev.stream}, {"name", ev.name}, {"properties", properties}}.dump());
  }
}

void BotSession::Frame() {
  bot_->Step(options_.frame);
  engine_->Tick(options_.frame);
  // Cuts are worked out in the background, as on a phone; the bot waits for them at the end of the
  // frame so that a run with a given seed plays the same way however busy the machine is.
  engine_->GetSystem<engine::Slicer>().WaitIdle();
  Observe();
}

void BotSession::PlaySeconds(float seconds) {
  const double until = engine_->Time().time + seconds;
  while (engine_->Time().time < until) Frame();
}

bool BotSession::PlayLevels(int levels) {
  const size_t target = results_.size() + static_cast<size_t>(std::max(levels, 0));
  while (results_.size() < target) {
    const size_t before = results_.size();
    const double deadline = engine_->Time().time + options_.levelTimeLimit;
    while (results_.size() == before) {
      if (engine_->Time().time > deadline) {
        Trace(nlohmann::json{{"event", "gave_up"}, {"level", StoredLevel() + 1}}.dump());
        return false;
      }
      Frame();
    }
  }
  return true;
}

}  // namespace app
