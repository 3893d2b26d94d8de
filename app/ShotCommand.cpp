// `swingrun shot --level N --seconds T [--no-bot] [--seed S] [--size WxH] --out FILE.png`: plays level N
// for T game seconds as fast as it can (the bot playing unless told otherwise) and writes the frame on
// screen then as a PNG, drawn offscreen. The same level, seed, size and T give the same picture. Without
// --data the profile lives in memory, so a picture never changes a player's progress.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/ContentFolder.h"
#include "app/GameOptions.h"
#include "app/OptionChecks.h"
#include "app/UsageError.h"
#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "frontend/GameView.h"
#include "frontend/OffscreenView.h"
#include "frontend/PngFile.h"

namespace app {

// Declared by hand instead of through a header: change it together with the definition, or the
// link fails.
void AddSizeOption(CLI::App& cmd, int& width, int& height, const char* what);  // WindowCommand.cpp

namespace {

struct ShotOptions {
  std::string command;
  GameOptions game;
  bool bot = true;
  double seconds = 2.0;
  int width = 540;
  int height = 960;
  std::string out;
};

int RunShot(const ShotOptions& options) {
  const GameOptions& game = options.game;
  // An empty text means the options are in order; anything else ends in a usage error before the
  // view is opened or the game booted.
  if (const std::string why = CheckGameOptions(game); !why.empty()) return UsageError(options.command, why);
  bot::SessionOptions session;
  session.seed = game.seed;
  session.content = ContentFolder(game.content);
  // DataFolder() is asked only when --data was given; an empty folder is what keeps the profile in
  // memory.
  session.dataFolder = game.profile.data.empty() ? std::string() : game.profile.DataFolder();
  session.profile = game.profile.profile;
  session.fresh = game.fresh;
  session.tester = game.tester;
  session.ads = AdSettingsOf(game);
  // A level of 0 means none was named, and the picture is then of level 1.
  session.startLevel = game.level > 0 ? game.level : 1;
  if (session.content.empty()) {
    std::fprintf(stderr, "swingrun: no content next to the executable or installed with it; give --content DIR\n");
    return 1;
  }
  frontend::OffscreenView view;
  std::string error;
  // Opened before the game boots, so a picture that cannot be drawn fails before anything is
  // played.
  if (!view.Open(options.width, options.height, session.content, &error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  bot::BotSession play(session);
  if (!play.Boot(&error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  engine::Engine& engine = play.Engine();
  // The game is told the picture's size before the loop plays its first frame, so both work with
  // the same screen.
  engine.GetSystem<engine::InputState>().SetScreenSize(options.width, options.height);
  frontend::GameView::Attach(engine);
  // Counted from the clock as the boot left it, so --seconds is time played. --seconds 0 plays no
  // frame at all.
  const double end = engine.Time().time + options.seconds;
  // The 1e-9 keeps a clock that is short by mere rounding from costing one more frame.
  while (engine.Time().time < end - 1e-9) {
    if (options.bot) {
      play.Frame();
    } else {
      // A fixed step, not the time that really passed: this is what lets the same options give the
      // same picture.
      engine.Tick(1.0f / 60.0f);
    }
  }
  std::vector<std::uint8_t> rgba;
  view.Capture(engine, rgba);
  // rgba carries no dimensions, so the size has to be the one the view was opened with.
  if (!frontend::WritePng(options.out, options.width, options.height, rgba, &error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s: level %d at %.2f s, %dx%d\n", options.out.c_str(), session.startLevel, options.seconds,
              options.width, options.height);
  return 0;
}

AppCommand::Registrar reg({"shot", "play a level for a while and write the frame on screen then as a PNG",
                           [](CLI::App& cmd) {
                             // Shared with the returned closure, because the parser writes into it
                             // after this function has returned.
                             auto options = std::make_shared<ShotOptions>();
                             options->command = cmd.get_name();
                             cmd.add_option("--seconds", options->seconds, "game seconds to play first (default: 2)")
                                 ->type_name("T")
                                 ->check(FiniteRange(0.0, 3600.0));
                             // The exclamation mark makes --no-bot store false in the same
                             // variable.
                             cmd.add_flag("--bot,!--no-bot", options->bot,
                                          "the bot plays meanwhile (the default; --no-bot: nobody touches the screen)");
                             cmd.add_option("--out", options->out, "the PNG file to write")
                                 ->type_name("FILE.png")
                                 ->required()
                                 ->check(AValue());
                             AddSizeOption(cmd, options->width, options->height,
                                           "the picture's size in pixels (default: 540x960)");
                             AddGameOptions(cmd, options->game);
                             return [options] { return RunShot(*options); };
                           }});

}  // namespace
}  // namespace app
