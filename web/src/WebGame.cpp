/*
 * Boots the engine with the browser's services, moves it on by the time it is given and reports
 * its state as JSON. Boot() has to succeed before frames run; Frame() then decides whether and how
 * many times Step() ticks the engine. The level events hooked up in Boot() keep lastEnd_ and the
 * win and loss counts, which Playing() and Status() read back. Once Quit() has set quitted_,
 * Frame() and Hidden() do nothing, while Status() still answers.
 */
#include "web/src/WebGame.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "bot/Bot.h"
#include "bot/LevelStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/services/AdServices.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/ui/InputState.h"
#include "frontend/GameView.h"
#include "frontend/audio/OpenAlAudioDevice.h"
#include "frontend/render/BodyPoseHistory.h"
#include "game/GameModule.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "web/src/WebPlatform.h"

namespace web {

WebGame::WebGame(WebOptions options) : options_(options) {}

// The bot was built on the engine, so it goes first. After Quit() the engine is already shut down
// and must not be shut down again.
WebGame::~WebGame() {
  bot_.reset();
  if (engine_ && !quitted_) engine_->Shutdown();
}

bool WebGame::Boot(const std::string& content, const std::string& dataFolder, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{options_.seed});
  if (std::string why;
      !InstallWebPlatform(*engine_, dataFolder, &why) || !engine::InstallLocalAnalytics(*engine_, dataFolder, &why)) {
    return fail(why);
  }
  engine_->GetSystem<engine::Platform>().IsTester(options_.tester);
  // The wipe needs the store that InstallWebPlatform() has set, and comes before the game and its
  // scene are installed, so what they read comes from the emptied profile.
  if (options_.fresh) {
    engine::SettingsStore& store = engine_->GetSystem<engine::Platform>().Store();
    store.DeleteAll();
    store.Save();
  }
  game::Install(*engine_);
  frontend::GameView::Attach(*engine_);
  // The page's sound goes through OpenAL's Web Audio context; the page resumes it on the first touch.
  engine_->GetSystem<engine::AudioSystem>().SetDevice(std::make_unique<frontend::OpenAlAudioDevice>());
  if (std::string why; !engine::InstallDesktopAds(*engine_, content, engine::AdSettings{}, &why)) return fail(why);
  library_ = std::make_shared<engine::ContentLibrary>(content, engine_->GetSystem<engine::ComponentRegistry>(),
                                                      engine_->Layers());
  if (!library_->InstallInto(*engine_)) {
    std::string why = "the content cannot be played";
    for (auto& p : library_->Problems()) why += "\n  " + p.ToString();
    return fail(why);
  }
  if (!engine_->Scenes().LoadScene(0)) return fail("the main scene does not load");
  GameC* game = GameC::Instance();
  if (!game) return fail("the main scene has no game session");
  // Level 0 skips the call, so the stored level stands.
  if (std::string why; options_.level > 0 && !bot::StoreStartLevel(options_.level, &why)) return fail(why);
  // Both handlers keep a pointer to this WebGame, which therefore has to stay in place while the
  // engine runs.
  game->OnLevelStart.AddFor(game, [this](int) { lastEnd_.clear(); });
  game->OnLevelEnd.AddFor(game, [this](bool won) {
    lastEnd_ = won ? "won" : "lost";
    ++(won ? wins_ : losses_);
  });
  if (options_.bot) bot_ = std::make_unique<bot::Bot>(*engine_);
  return true;
}

// A size of zero or less is ignored and the last good one stays.
void WebGame::Resize(int width, int height) {
  if (!engine_ || width <= 0 || height <= 0) return;
  engine_->GetSystem<engine::InputState>().SetScreenSize(width, height);
}

void WebGame::Step(float seconds) {
  engine_->GetSystem<frontend::BodyPoseHistory>().BeginFrame();
  // The bot plays in fixed frames, as it does headless, so a run in the browser is the run it makes
  // anywhere else with the same seed.
  if (bot_) {
    constexpr float kBotFrame = 1.0f / 60.0f;
    bot_->Step(kBotFrame);
    engine_->Tick(kBotFrame);
    return;
  }
  // A stall of 0.2 s moves the game on by 1/30 s and the rest is dropped, not caught up; a zero
  // step becomes 1 ms.
  engine_->Tick(std::clamp(seconds, 0.001f, 1.0f / 30.0f));
}

void WebGame::Frame(float seconds) {
  if (!engine_ || quitted_) return;
  // Game time is a sum of rounded steps: with stopAt 2, a time of 1.9999999995 already counts as
  // reached, so no extra frame slips in.
  if (options_.stopAt > 0.0 && engine_->Time().time >= options_.stopAt - 1e-9) return;
  LevelController* level = LevelController::Instance();
  // A bench run hurries to the finish fight: several of the bot's frames to each one drawn.
  const bool hurry = options_.bench && bot_ && !(level && level->IsFinishFight());
  // Eight bot frames of 1/60 s move the game on by about 0.13 s for each frame drawn. Without a
  // bot there is one step, so real time is never multiplied.
  for (int i = 0; i < (hurry ? 8 : 1); ++i) Step(seconds);
}

bool WebGame::Timing() const {
  if (!options_.bench || !engine_ || quitted_ || frameMs_.size() >= kTimedFrames) return false;
  LevelController* level = LevelController::Instance();
  return level && level->IsFinishFight();
}

bool WebGame::Playing() const {
  LevelController* level = LevelController::Instance();
  // IsGameGoes may still be set after a level has ended, so an unread result in lastEnd_ also
  // rules play out.
  return engine_ && !quitted_ && level && level->IsGameGoes && lastEnd_.empty();
}

void WebGame::RecordFrame(double milliseconds) {
  if (frameMs_.size() < kTimedFrames) frameMs_.push_back(milliseconds);
}

// Writes the game's save only; the caller still has to flush the data folder to IndexedDB. The
// game can go on afterwards.
void WebGame::Hidden() {
  if (!engine_ || quitted_) return;
  if (SaveLoadSystem* saves = SaveLoadSystem::Instance(); saves && saves->NeedSave()) saves->SaveData();
}

void WebGame::Quit() {
  if (!engine_ || quitted_) return;
  bot_.reset();
  engine_->Shutdown();
  quitted_ = true;
}

// Can be asked before Boot() and after Quit(): what does not exist yet is reported as zero or left
// out.
std::string WebGame::Status() const {
  nlohmann::json status;
  status["frames"] = engine_ ? engine_->Time().frameCount : 0;
  status["wins"] = wins_;
  status["losses"] = losses_;
  status["time"] = engine_ ? engine_->Time().time : 0.0;
  SaveLoadSystem* saves = SaveLoadSystem::Instance();
  status["savePending"] = saves && saves->NeedSave();
  if (options_.bench) status["frameMs"] = frameMs_;
  const SaveLoadData* data = SLS::Data();
  // Levels are stored from 0, so a stored 2 is reported as 3; a reported 0 means there is no save
  // data.
  status["level"] = data ? data->Game.Level.Value() + 1 : 0;
  status["coins"] = data ? data->Game.Coins.Value() : 0;
  std::string phase = "loading";
  if (LevelController* level = LevelController::Instance(); level && level->Player() && level->Stick()) {
    // A level's result stands until the next level starts (the run may still go on behind it).
    if (!lastEnd_.empty()) {
      phase = lastEnd_;
    } else {
      phase = level->IsGameGoes ? "playing" : "start";
    }
    status["finish"] = level->IsFinishFight();
    const engine::Vec3 weapon = level->Stick()->transform().Position();
    status["weapon"] = {weapon.x, weapon.y, weapon.z};
    // Without a main camera the weaponScreen key is missing, so readers have to check for it.
    if (engine::Camera* camera = engine_ ? engine::Camera::Main(*engine_) : nullptr) {
      const engine::Vec3 onScreen = camera->WorldToScreenPoint(weapon);
      status["weaponScreen"] = {onScreen.x, onScreen.y};
    }
  } else if (!lastEnd_.empty()) {
    phase = lastEnd_;
  }
  if (quitted_) phase = "quit";
  status["phase"] = phase;
  return status.dump();
}

}  // namespace web
