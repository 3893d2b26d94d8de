// `swingrun shot --level N --seconds T [--bot|--no-bot] [--seed S] [--size WxH] --out FILE.png`: plays level
// N for T game seconds as fast as it can (the bot playing unless told otherwise) and writes the frame on
// screen then as a PNG. The same level, seed, size and T give the same picture.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/Options.h"
#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/InputState.h"
#include "frontend/GameView.h"
#include "frontend/OffscreenView.h"
#include "frontend/PngFile.h"

namespace app {

void StartAtLevel(int level);
bool ParseSize(const std::string& text, int& width, int& height);

namespace {

int RunShot(const std::vector<std::string>& args) {
  Options opts(args);
  const int level = opts.Int("--level", 1);
  const float seconds = opts.Float("--seconds", 2.0f);
  const std::string out = opts.String("--out", "");
  SessionOptions session;
  session.seed = static_cast<std::uint64_t>(opts.Int("--seed", 1));
  session.content = opts.String("--content", SWINGRUN_CONTENT_DIR);
  session.dataFolder = opts.String("--data", "");
  session.fresh = true;
  const bool bot = !opts.Has("--no-bot");
  int width = 540, height = 960;
  if (opts.Has("--size") && !ParseSize(opts.String("--size", ""), width, height)) {
    std::fprintf(stderr, "swingrun: --size needs WIDTHxHEIGHT (64 to 8192 pixels each)\n");
    return 2;
  }
  if (out.empty()) std::fprintf(stderr, "swingrun: shot needs --out FILE.png\n");
  if (seconds < 0.0f || seconds > 3600.0f) std::fprintf(stderr, "swingrun: --seconds must be from 0 to 3600\n");
  if (level < 1) std::fprintf(stderr, "swingrun: --level must be at least 1\n");
  if (!opts.Errors().empty() || out.empty() || seconds < 0.0f || seconds > 3600.0f || level < 1) {
    for (auto& e : opts.Errors()) std::fprintf(stderr, "swingrun: %s\n", e.c_str());
    return 2;
  }
  frontend::OffscreenView view;
  std::string error;
  if (!view.Open(width, height, session.content, &error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  BotSession play(session);
  if (!play.Boot(&error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  play.Engine().GetSystem<engine::InputState>().SetScreenSize(width, height);
  frontend::GameView::Attach(play.Engine());
  StartAtLevel(level);
  const double end = play.Engine().Time().time + seconds;
  while (play.Engine().Time().time < end - 1e-9) {
    if (bot) {
      play.Frame();
    } else {
      play.Engine().Tick(1.0f / 60.0f);
    }
  }
  std::vector<std::uint8_t> rgba;
  view.Capture(play.Engine(), rgba);
  if (!frontend::WritePng(out, width, height, rgba, &error)) {
    std::fprintf(stderr, "swingrun: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d, level %d at %.2f s)\n", out.c_str(), width, height, level, static_cast<double>(seconds));
  return 0;
}

AppCommand::Registrar reg({"shot",
                           "shot --level N --seconds T [--no-bot] [--seed S] [--size WxH] --out FILE.png   "
                           "a picture of the game",
                           RunShot});

}  // namespace
}  // namespace app
