// `swingrun window [--level N] [--data DIR] [--profile NAME] [--seed S] [--size WxH] [--bot] [--content DIR]`:
// the game in a window, played with the mouse or a finger (or watched while the bot plays).
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/QuitSignal.h"
#include "frontend/GameHost.h"
#include "frontend/GameView.h"
#include "frontend/WindowLoop.h"
#include "frontend/desktop/SdlWindow.h"
#include "game/combat/EnemyBrain.h"
#include "game/save/SLS.h"
#include "game/ui/LevelUI.h"
#include "game/ui/MenuUI.h"

namespace app {

// Sets the stored level so that the session's normal level start begins at level `level` (as players
// count); 0 keeps the stored one. Called after the session booted and before its first frame.
void StartAtLevel(int level) {
  if (level <= 0) return;
  if (SaveLoadData* data = SLS::Data()) data->Game.Level.Value(level - 1);
}

// "WxH" into two positive sizes.
bool ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

namespace {

// The session as the window loop drives it: real time for the player; the bot plays in the same
// 1/60 s frames as headless, so its run is the one `swingrun bot` plays.
class SessionHost final : public frontend::GameHost {
 public:
  SessionHost(BotSession& session, bool bot) : session_(session), bot_(bot) {}

  engine::Engine& Engine() override { return session_.Engine(); }
  bool TakesPlayerInput() const override { return !bot_; }

  void Advance(float seconds) override {
    if (!bot_) {
      session_.Engine().Tick(seconds);
      return;
    }
    constexpr float kFrame = 1.0f / 60.0f;
    owed_ += seconds;
    while (owed_ >= kFrame) {
      session_.Frame();
      owed_ -= kFrame;
    }
  }

  void Facts(frontend::GameFacts& facts) override {
    facts.level = session_.StoredLevel() + 1;
    facts.coins = session_.StoredCoins();
    if (MenuUI* menu = MenuUI::Instance(); menu && menu->LevelUI()) facts.combo = menu->LevelUI()->ComboScore();
    facts.enemiesAlive = 0;
    for (EnemyBrain* e : session_.Engine().FindObjectsOfType<EnemyBrain>()) facts.enemiesAlive += e->IsAlive() ? 1 : 0;
  }

 private:
  BotSession& session_;
  bool bot_;
  float owed_ = 0.0f;
};

int RunWindow(const std::vector<std::string>& args) {
  Options opts(args);
  const int level = opts.Int("--level", 0);
  SessionOptions session;
  session.seed = static_cast<std::uint64_t>(opts.Int("--seed", 1));
  session.content = opts.String("--content", SWINGRUN_CONTENT_DIR);
  session.dataFolder = engine::ResolveDataFolder(opts.String("--data", ""));
  const bool bot = opts.Has("--bot");
  int width = 540, height = 960;
  if (opts.Has("--size") && !ParseSize(opts.String("--size", ""), width, height)) {
    std::fprintf(stderr, "swingrun: --size needs WIDTHxHEIGHT (64 to 8192 pixels each)\n");
    return 2;
  }
  if (!opts.Errors().empty()) {
    for (auto& e : opts.Errors()) std::fprintf(stderr, "swingrun: %s\n", e.c_str());
    return 2;
  }
  engine::InstallQuitSignalHandlers();
  frontend::SdlWindow window;
  frontend::WindowSettings settings;
  settings.width = width;
  settings.height = height;
  std::string error;
  if (!window.Open(settings, &error)) {
    std::fprintf(stderr, "swingrun: cannot open the window: %s\n", error.c_str());
    return 1;
  }
  frontend::GameView view;
  if (!view.Init(session.content, &error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  BotSession play(session);
  if (!play.Boot(&error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  play.Engine().GetLogger().SetConsole(true);
  StartAtLevel(level);
  SessionHost host(play, bot);
  frontend::WindowLoop loop(window, host, view);
  loop.Run();
  return 0;
}

AppCommand::Registrar reg({"window",
                           "window [--level N] [--data DIR] [--seed S] [--size WxH] [--bot] [--content DIR]   "
                           "play in a window",
                           RunWindow});

}  // namespace
}  // namespace app
