// `swingrun window [options]`: the game in a window, played with the mouse or a finger, or watched while
// the bot plays (--bot). The same session as `play`: content, profile, store, analytics; closing the
// window, Esc or SIGINT/SIGTERM end it with the pending saves written.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "app/AppCommand.h"
#include "app/BugReporter.h"
#include "app/ContentFolder.h"
#include "app/GameOptions.h"
#include "app/GameRun.h"
#include "app/OptionChecks.h"
#include "app/RecordOption.h"
#include "app/UsageError.h"
#include "app/WindowDisplay.h"
#include "bot/BotSession.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QuitSignal.h"
#include "engine/services/AdServices.h"
#include "frontend/GameHost.h"
#include "frontend/GameView.h"
#include "frontend/WindowLoop.h"
#include "frontend/audio/OpenAlAudioDevice.h"
#include "frontend/desktop/SdlWindow.h"
#include "game/combat/EnemyBrain.h"
#include "game/save/SLS.h"
#include "game/ui/LevelUI.h"
#include "game/ui/MenuUI.h"

namespace app {

// A picture size given as WIDTHxHEIGHT (`--size 540x960`), 64 to 8192 pixels each.
void AddSizeOption(CLI::App& cmd, int& width, int& height, const char* what) {
  cmd.add_option_function<std::string>(
         "--size",
         [&width, &height](const std::string& text) {
           int w = 0, h = 0;
           char x = 0, rest = 0;
           if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
               h < 64 || w > 8192 || h > 8192) {
             throw CLI::ValidationError("--size", "needs WIDTHxHEIGHT, 64 to 8192 pixels each, not '" + text + "'");
           }
           width = w;
           height = h;
         },
         what)
      ->type_name("WxH");
}

namespace {

// The window plays sound on the sound card; without one the game stays silent (the audio system logs
// why).
void InstallSound(engine::Engine& engine) {
  engine.GetSystem<engine::AudioSystem>().SetDevice(std::make_unique<frontend::OpenAlAudioDevice>());
}

struct WindowOptions {
  std::string command;
  GameOptions game;
  bool bot = false;
  int width = 540;
  int height = 960;
  std::string record;
  std::string bugs;  // --bugs DIR: where F2 writes bug folders (default: the data folder's bugs/)
};

// Room for a tester's session kept in memory for a bug report: about an hour and a half of play.
constexpr std::size_t kKeptRecordBytes = 16u << 20;

// What the debug panel shows of the game.
void GameFactsOf(engine::Engine& engine, frontend::GameFacts& facts) {
  if (SaveLoadData* data = SLS::Data()) {
    facts.level = data->Game.Level.Value() + 1;
    facts.coins = data->Game.Coins.Value();
  }
  if (MenuUI* menu = MenuUI::Instance(); menu && menu->LevelUI()) facts.combo = menu->LevelUI()->ComboScore();
  facts.enemiesAlive = 0;
  for (EnemyBrain* e : engine.FindObjectsOfType<EnemyBrain>()) facts.enemiesAlive += e->IsAlive() ? 1 : 0;
}

// The player's game: the engine moves on by the real time of each frame.
class PlayerHost final : public frontend::GameHost {
 public:
  PlayerHost(GameRun& run, BugReporter& bugs) : run_(run), bugs_(bugs) {}
  void BugReport(const std::vector<std::uint8_t>& rgba, int width, int height) override {
    bugs_.Report(run_.Recorder(), rgba, width, height);
  }
  engine::Engine& Engine() override { return run_.Engine(); }
  void Advance(float seconds) override { run_.Tick(seconds); }
  bool Ended() override { return !run_.Failure().empty(); }
  void Facts(frontend::GameFacts& facts) override { GameFactsOf(run_.Engine(), facts); }

 private:
  GameRun& run_;
  BugReporter& bugs_;
};

// The bot's game: it plays in the same 1/60 s frames as headless, so that its run is the one
// `swingrun bot` plays; the player's pointer does not reach it.
class BotHost final : public frontend::GameHost {
 public:
  BotHost(bot::BotSession& session, BugReporter& bugs) : session_(session), bugs_(bugs) {}
  void BugReport(const std::vector<std::uint8_t>& rgba, int width, int height) override {
    bugs_.Report(session_.Recorder(), rgba, width, height);
  }
  engine::Engine& Engine() override { return session_.Engine(); }
  bool TakesPlayerInput() const override { return false; }
  void Advance(float seconds) override {
    constexpr float kFrame = 1.0f / 60.0f;
    owed_ += seconds;
    while (owed_ >= kFrame) {
      session_.Frame();
      owed_ -= kFrame;
    }
  }
  void Facts(frontend::GameFacts& facts) override { GameFactsOf(session_.Engine(), facts); }

 private:
  bot::BotSession& session_;
  BugReporter& bugs_;
  float owed_ = 0.0f;
};

// Where F2 writes: --bugs, else the profile's data folder's bugs/, else the working folder's.
std::string BugFolderOf(const WindowOptions& options) {
  if (!options.bugs.empty()) return options.bugs;
  const std::string data = options.game.profile.DataFolder();
  return data.empty() ? std::string("bugs") : data + "/bugs";
}

int RunWindow(const WindowOptions& options) {
  const GameOptions& game = options.game;
  if (const std::string why = CheckGameOptions(game); !why.empty()) return UsageError(options.command, why);
  const std::string content = ContentFolder(game.content);
  if (content.empty()) {
    std::fprintf(stderr, "swingrun: no content next to the executable or installed with it; give --content DIR\n");
    return 1;
  }
  const std::string display = DisplayName();
  if (display.empty()) {
    std::fprintf(stderr,
                 "swingrun window: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set. %s\n",
                 kHeadless);
    return 1;
  }
  engine::InstallQuitSignalHandlers();
  frontend::SdlWindow window;
  frontend::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  std::string error;
  WindowWatchdog watchdog(display);
  if (!window.Open(settings, &error)) {
    std::fprintf(stderr, "swingrun window: cannot open the window on the display %s: %s. %s\n", display.c_str(),
                 error.c_str(), kHeadless);
    return 1;
  }
  watchdog.Stop();
  std::printf("swingrun window: %dx%d on the display %s\n", window.Width(), window.Height(), display.c_str());
  std::fflush(stdout);
  frontend::GameView view;
  if (!view.Init(content, &error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  if (options.bot) {
    bot::SessionOptions session;
    session.seed = game.seed;
    session.content = content;
    session.dataFolder = game.profile.DataFolder();
    session.profile = game.profile.profile;
    session.fresh = game.fresh;
    session.tester = game.tester;
    session.startLevel = game.level;
    session.ads = AdSettingsOf(game);  // the bot cannot close a card: it closes by itself
    session.recordHeader = RecordHeaderOf(options.command, content);
    if (!options.record.empty()) {
      session.recordPath = options.record;
    } else if (game.tester) {
      session.recordMemory = kKeptRecordBytes;
    }
    bot::BotSession play(session);
    if (!play.Boot(&error)) {
      std::fprintf(stderr, "swingrun: %s\n", error.c_str());
      return 1;
    }
    play.Engine().GetLogger().SetConsole(true);
    InstallSound(play.Engine());
    BugReporter bugs(play.Engine(), BugFolderOf(options), content);
    BotHost host(play, bugs);
    frontend::WindowLoop(window, host, view).Run();
    play.End();
    if (const std::string why = play.RecordError(); !why.empty()) {
      std::fprintf(stderr, "swingrun: the record is not whole: %s\n", why.c_str());
      return 1;
    }
  } else {
    RecordSetup record;
    record.mode = "window";
    record.header = RecordHeaderOf(options.command, content);
    record.interactiveAds = true;
    if (!options.record.empty()) {
      record.path = options.record;
    } else {
      // Kept in memory until the game knows whether a tester plays (--tester, or a test build's content).
      record.memory = kKeptRecordBytes;
    }
    GameRun run(game, record);
    if (!run.Boot(&error)) {
      std::fprintf(stderr, "swingrun: %s\n", error.c_str());
      return 1;
    }
    if (options.record.empty() && !run.Engine().GetSystem<engine::Platform>().IsTester()) run.DropRecord();
    // The player sees the adverts: a card waits for its close button.
    if (engine::AdDesktopService* ads = run.Engine().GetSystem<engine::AdServices>().Desktop()) {
      engine::AdSettings interactive = ads->Settings();
      interactive.interactive = true;
      ads->Configure(std::move(interactive));
    }
    InstallSound(run.Engine());
    BugReporter bugs(run.Engine(), BugFolderOf(options), content);
    PlayerHost host(run, bugs);
    frontend::WindowLoop(window, host, view).Run();
    if (const std::string why = run.Failure(); !why.empty()) {
      std::fprintf(stderr, "swingrun: %s\n", why.c_str());
      return 1;
    }
    run.Shutdown();
    if (const std::string why = run.RecordError(); !why.empty()) {
      std::fprintf(stderr, "swingrun: the record is not whole: %s\n", why.c_str());
      return 1;
    }
  }
  if (engine::QuitRequested()) return 128 + engine::QuitSignalNumber();
  return 0;
}

AppCommand::Registrar reg({"window", "play in a window: drag to swing, F1 debug panel, P pause, Esc quit",
                           [](CLI::App& cmd) {
                             auto options = std::make_shared<WindowOptions>();
                             options->command = cmd.get_name();
                             cmd.add_flag("--bot", options->bot, "the bot plays, in the window");
                             AddSizeOption(cmd, options->width, options->height,
                                           "the window's size in pixels (default: 540x960, a phone held upright)");
                             AddRecordOption(cmd, options->record);
                             cmd.add_option("--bugs", options->bugs,
                                            "where F2 writes bug folders (default: the data folder's bugs/)")
                                 ->type_name("DIR")
                                 ->check(AValue());
                             AddGameOptions(cmd, options->game);
                             return [options] { return RunWindow(*options); };
                           }});

}  // namespace
}  // namespace app
