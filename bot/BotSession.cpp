#include "bot/BotSession.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "bot/BotTraceStore.h"
#include "bot/LevelStart.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProfileLock.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/slicer/Slicer.h"
#include "game/GameModule.h"
#include "game/combat/FinishSpawner.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/flow/PlayableLevels.h"
#include "game/save/SLS.h"
#include "game/ui/LevelUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/UiComponents.h"

namespace bot {

BotSession::BotSession(SessionOptions options) : options_(std::move(options)) {
  // The path is read from options_, since the parameter has been moved from. A file that does not
  // open is reported by Boot, as a constructor has no return value for it.
  if (!options_.tracePath.empty()) traceFile_.open(options_.tracePath, std::ios::out | std::ios::trunc);
}

BotSession::~BotSession() {
  // The bot keeps a plain pointer to the engine, so it goes before the engine shuts down.
  bot_.reset();
  End();
}

void BotSession::End() {
  if (recorder_) recorder_->Finish(nullptr);
  if (engine_) engine_->Shutdown();
  if (traceFile_.is_open() && !traceFile_.flush()) TraceFailed();
}

std::string BotSession::RecordError() const {
  return recorder_ && !options_.recordPath.empty() ? recorder_->Error() : std::string();
}

bool BotSession::Boot(std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!options_.tracePath.empty() && !traceFile_) return fail("cannot write the trace file " + options_.tracePath);
  if (!engine::IsValidProfileName(options_.profile)) return fail("invalid profile name '" + options_.profile + "'");
  engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{options_.seed});
  // What goes wrong with the player's data (an unreadable save, a store that cannot be written) is
  // for the player to see; the game's chatter goes to the trace only.
  engine_->GetLogger().SetConsoleLevel(engine::LogLevel::Warning);
  engine_->GetLogger().AddSink([this](const engine::LogLine& line) {
    if (line.level < engine::LogLevel::Info) return;
    Trace(nlohmann::json{{"log", engine::ToString(line.level)}, {"text", line.text}});
  });

  std::unique_ptr<engine::SettingsStore> store;
  if (options_.dataFolder.empty()) {
    store = std::make_unique<engine::MemorySettingsStore>();
  } else {
    std::string why;
    auto lock = engine::ProfileLock::Acquire(options_.dataFolder, options_.profile, &why);
    if (!lock) return fail(why);
    engine_->GetSystem<engine::Platform>().HoldProfileLock(std::move(lock));
    store = engine::SqliteSettingsStore::Open(engine::ProfileStorePath(options_.dataFolder, options_.profile), &why);
    if (!store) return fail("cannot open the store in " + options_.dataFolder + ": " + why);
  }
  if (options_.fresh) {
    if (options_.onWipe) options_.onWipe();
    store->DeleteAll();
  }
  if (options_.replay) {
    // A replay plays from the profile the record started with, in memory: the player's is never touched.
    const nlohmann::json header = nlohmann::json::parse(options_.replay->header, nullptr, false);
    std::string why;
    if (!header.is_object() || !header.contains("profile")) return fail("the record's header holds no profile");
    if (!RestoreStoredValues(header["profile"], *store, &why)) return fail("the record's profile: " + why);
  }
  engine_->GetSystem<engine::Platform>().SetStore(
      std::make_unique<BotTraceStore>(std::move(store), [this](std::string_view key, std::string_view value) {
        Trace(nlohmann::json{{"store", std::string(key)}, {"value", std::string(value)}, {"t", engine_->Time().time}});
      }));

  if (!options_.recordPath.empty() || options_.recordMemory > 0) {
    nlohmann::json header = nlohmann::json::parse(options_.recordHeader, nullptr, false);
    if (!header.is_object()) header = nlohmann::json::object();
    header["mode"] = "bot";
    header["seed"] = options_.seed;
    header["level"] = options_.startLevel;
    header["tester"] = options_.tester;
    header["frame"] = options_.frame;
    header["ads"] = AdSettingsJson(options_.ads);
    header["bot"] = {{"reaction_delay", options_.bot.reactionDelay}, {"aim_error", options_.bot.aimError}};
    recorder_ = std::make_unique<SessionRecorder>();
    std::string why;
    const bool opened = options_.recordPath.empty()
                            ? recorder_->OpenInMemory(options_.recordMemory, *engine_, std::move(header), &why)
                            : recorder_->Open(options_.recordPath, *engine_, std::move(header), &why);
    if (!opened) return fail(why);
  }
  engine_->GetSystem<engine::Platform>().SetDeviceId(
      engine::MakeDeviceId(engine::ReadMachineIdentity(), options_.profile));
  engine_->GetSystem<engine::Platform>().IsTester(options_.tester);
  // Analytics go to the profile's local queue, as in a normal game.
  if (std::string why;
      !options_.dataFolder.empty() && !engine::InstallLocalAnalytics(*engine_, options_.dataFolder, &why)) {
    return fail(why);
  }
  game::Install(*engine_);
  if (std::string why; !engine::InstallDesktopAds(*engine_, options_.content, options_.ads, &why)) return fail(why);
  RegisterUiComponents(engine_->GetSystem<engine::ComponentRegistry>());
  library_ = std::make_shared<engine::ContentLibrary>(options_.content, engine_->GetSystem<engine::ComponentRegistry>(),
                                                      engine_->Layers());
  if (!library_->InstallInto(*engine_)) {
    std::string why = "the content in " + options_.content + " cannot be played";
    for (auto& p : library_->Problems()) why += "\n  " + p.ToString();
    return fail(why);
  }
  // A list of the main scene alone boots to a menu where nothing can ever happen.
  if (const auto names = library_->LoadSceneList()) {
    if (const auto problems = playable_levels::ListProblems(*names); !problems.empty()) {
      std::string why = "the content in " + options_.content + " cannot be played";
      for (auto& p : problems) why += "\n  " + p.ToString();
      return fail(why);
    }
  }
  sceneWatch_ = std::make_unique<SceneBuildWatch>(*engine_);
  if (!engine_->Scenes().LoadScene(0)) {
    return fail(sceneWatch_->Failed() ? sceneWatch_->Error() : std::string("the main scene does not load"));
  }
  GameC* game = GameC::Instance();
  if (!game) return fail("the main scene has no game session");
  if (std::string why; options_.startLevel > 0 && !StoreStartLevel(options_.startLevel, &why)) return fail(why);
  game->OnLevelStart.AddFor(game, [this](int index) { OnLevelStart(index); });
  game->OnLevelEnd.AddFor(game, [this](bool won) { OnLevelEnd(won); });
  if (SaveLoadData* data = SLS::Data()) {
    lastCoins_ = data->Game.Coins.Value();
    data->Game.Coins.OnValueChanged.AddFor(game, [this](int coins) {
      if (coins > lastCoins_) coinsCollected_ += coins - lastCoins_;
      lastCoins_ = coins;
    });
  }
  bot_ = std::make_unique<Bot>(*engine_, options_.bot, options_.seed);
  if (options_.replay) player_ = std::make_unique<RecordPlayer>(*options_.replay);
  return true;
}

void BotSession::Trace(const nlohmann::json& line) {
  if (!options_.keepTrace && !traceFile_.is_open()) return;
  // What the trace carries comes partly from outside the game (file names in log lines, stored text):
  // bytes that are not UTF-8 are replaced, never a reason to stop.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (options_.keepTrace) trace_.push_back(text);
  if (traceFile_.is_open()) {
    // Written as it goes, each line checked: a full disk ends the trace with its reason, never a
    // trace silently cut short.
    if (!(traceFile_ << text << '\n')) TraceFailed();
  }
}

void BotSession::TraceFailed() {
  if (traceError_.empty()) traceError_ = "writing the trace " + options_.tracePath + " failed: " + std::strerror(errno);
  traceFile_.close();
}

int BotSession::StoredLevel() const {
  const SaveLoadData* data = SLS::Data();
  // The stored level is an index from 0, while results and trace lines show it plus 1. Without
  // save data, -1 therefore shows as level 0.
  return data ? data->Game.Level.Value() : -1;
}

std::string BotSession::SceneError() const { return sceneWatch_ ? sceneWatch_->Error() : std::string(); }

int BotSession::StoredCoins() const {
  const SaveLoadData* data = SLS::Data();
  return data ? data->Game.Coins.Value() : -1;
}

void BotSession::OnLevelStart(int index) {
  levelStartTime_ = engine_->Time().time;
  kills_ = 0;
  lastCombo_ = 0;
  levelStartCoins_ = StoredCoins();
  Trace(nlohmann::json{
      {"event", "level_start"}, {"level", static_cast<std::int64_t>(index) + 1}, {"t", levelStartTime_}});
}

void BotSession::OnLevelEnd(bool won) {
  // The end is announced before Frame reaches its own Observe, which would be too late for the
  // result stored below.
  Observe();  // kills of this frame
  LevelResult r;
  // The win has already stored the next index: the session knows the level that ended.
  const GameC* game = GameC::Instance();
  r.level = static_cast<std::int64_t>(game ? game->PlayedLevel() : StoredLevel()) + 1;
  r.scene = LevelSceneName();
  r.won = won;
  r.gameSeconds = engine_->Time().time - levelStartTime_;
  r.kills = kills_;
  if (MenuUI* menu = MenuUI::Instance(); menu && menu->LevelUI()) {
    // The HUD takes the running combo as the best one when it hears the end, after this.
    r.bestCombo = std::max(menu->LevelUI()->MaxComboScore(), menu->LevelUI()->ComboScore());
  }
  r.coins = StoredCoins();
  // The change in balance over the level, so spending during it counts against it; coinsCollected_
  // counts rises only.
  r.coinsEarned = r.coins - levelStartCoins_;
  results_.push_back(r);
  Trace(nlohmann::json{{"event", "level_end"},
                       {"level", r.level},
                       {"scene", r.scene},
                       {"won", r.won},
                       {"seconds", r.gameSeconds},
                       {"kills", r.kills},
                       {"best_combo", r.bestCombo},
                       {"coins", r.coins},
                       {"t", engine_->Time().time}});
}

double BotSession::LevelTimeLimit() const {
  // Each finish spawner sends 3 L + 15 enemies, up to half a second apart: far into the level list the
  // wave alone outlasts the limit. The part of it beyond half the limit is added.
  const double wave = (3.0 * std::max(StoredLevel(), 0) + 15.0) * FinishSpawner::kMaxWait;
  return options_.levelTimeLimit + std::max(0.0, wave - options_.levelTimeLimit / 2.0);
}

// Works on differences from the last look, so a second call in the same frame, as happens when a
// level ends, counts and traces nothing twice.
void BotSession::Observe() {
  // Each level's controller announces the start of the run and of the finish fight.
  if (LevelController* level = LevelController::Instance(); level && level != watchedLevel_.Get()) {
    // Remembering the controller makes the session subscribe once to each one, not again every
    // frame.
    watchedLevel_ = level;
    level->OnStartPlay.AddFor(level, [this] {
      Trace(nlohmann::json{{"event", "run_start"}, {"t", engine_->Time().time}});
    });
    level->OnStartFinish.AddFor(level, [this] {
      Trace(nlohmann::json{{"event", "finish_start"}, {"t", engine_->Time().time}});
    });
  }
  if (MenuUI* menu = MenuUI::Instance(); menu && menu->LevelUI()) {
    const int combo = menu->LevelUI()->ComboScore();
    // Each step up of the combo counts as a kill, and a reset takes none away: 0, 3, 0, 2 gives 3
    // + 2 = 5.
    if (combo > lastCombo_) kills_ += combo - lastCombo_;
    lastCombo_ = combo;
  }
  auto& analytics = engine_->GetSystem<engine::AnalyticsServices>();
  if (analytics.LastRecordedSequence() <= lastEventSequence_) return;
  for (const auto& ev : analytics.Recorded()) {
    if (ev.sequence <= lastEventSequence_) continue;
    lastEventSequence_ = ev.sequence;
    // With exceptions turned off, text that is not JSON comes back as discarded, and is then
    // traced as a plain string.
    nlohmann::json properties = nlohmann::json::parse(ev.properties, nullptr, false);
    if (properties.is_discarded()) properties = ev.properties;
    Trace(nlohmann::json{{"analytics", ev.stream}, {"name", ev.name}, {"properties", properties}});
  }
}

void BotSession::Frame() {
  if (player_) {
    player_->PlayFrame(*engine_);
  } else {
    bot_->Step(options_.frame);
    if (recorder_) recorder_->BeforeTick();
    engine_->Tick(options_.frame);
    // Cuts are worked out in the background, as on a phone; the bot waits for them at the end of the
    // frame so that a run with a given seed plays the same way however busy the machine is.
    engine_->GetSystem<engine::Slicer>().WaitIdle();
    if (recorder_) recorder_->AfterTick(options_.frame);
  }
  Observe();
  if (options_.onFrame) options_.onFrame();
}

void BotSession::PlaySeconds(float seconds) {
  // Measured in game time and whole frames, so play may run past the mark by part of a frame; zero
  // or negative seconds play nothing.
  const double until = engine_->Time().time + seconds;
  while (engine_->Time().time < until) Frame();
}

std::string BotSession::LevelSceneName() const {
  engine::SceneManager& scenes = engine_->Scenes();
  for (int i = 0; i < scenes.LoadedCount(); ++i) {
    const engine::Scene scene = scenes.GetSceneAt(i);
    // Build index 0 is the main scene that Boot loads, so the first loaded scene above it is taken
    // as the level. With none loaded the name is empty.
    if (scenes.BuildIndex(scene) > 0) return scenes.Name(scene);
  }
  return {};
}

bool BotSession::PlayLevels(int levels) {
  const size_t target = results_.size() + static_cast<size_t>(std::max(levels, 0));
  auto stop = [this](BotStop why) {
    stopped_ = why;
    return false;
  };
  stopped_ = BotStop::None;
  while (results_.size() < target) {
    const size_t before = results_.size();
    const double deadline = engine_->Time().time + LevelTimeLimit();
    while (results_.size() == before) {
      if (sceneWatch_ && sceneWatch_->Failed()) return stop(BotStop::SceneNotBuilt);
      if (options_.stopRequested && options_.stopRequested()) return stop(BotStop::StopRequested);
      if (engine_->Time().time >= options_.runSeconds - 1e-9) return stop(BotStop::RunTimeUp);
      if (engine_->Time().time > deadline) {
        Trace(nlohmann::json{{"event", "gave_up"}, {"level", static_cast<std::int64_t>(StoredLevel()) + 1}});
        return stop(BotStop::LevelTimeLimit);
      }
      Frame();
    }
  }
  return true;
}

}  // namespace bot
