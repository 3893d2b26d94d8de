// `swingrun replay FILE|FOLDER [--shot T --out F.png] [--window [--from T]]`: plays a record made with
// --record (or the record of a bug folder) as fast as it can, headless, from the record's own profile in
// memory, and checks that the game goes the way it went: the state at every checkpoint and at the end.
// Exit 0 when it does, 1 when it goes another way (naming the first checkpoint's frame that differs), 3
// for a record this build cannot play (damaged, another layout, other content), 2 for a command line
// that is not understood.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/ContentFolder.h"
#include "app/GameRun.h"
#include "app/OptionChecks.h"
#include "app/UsageError.h"
#include "bot/BotSession.h"
#include "bot/SessionRecord.h"
#include "engine/core/Engine.h"
#include "engine/platform/QuitSignal.h"
#include "engine/record/RecordReader.h"
#include "engine/services/AdDesktopService.h"
#include "engine/services/AdServices.h"
#include "engine/ui/InputState.h"
#include "frontend/GameHost.h"
#include "frontend/GameView.h"
#include "frontend/OffscreenView.h"
#include "frontend/PngFile.h"
#include "frontend/WindowLoop.h"
#include "frontend/desktop/SdlWindow.h"
#include "report/ContentChecksum.h"

namespace app {

namespace {

constexpr int kUnreadable = 3;

// CLI11 fills these while it parses and RunReplay reads them afterwards. shotAt is empty unless
// --shot was given, so --shot 0 still counts as a request.
struct ReplayOptions {
  std::string command;
  std::string path;
  std::string content;
  std::optional<double> shotAt;
  std::string out;
  bool window = false;
  double from = 0.0;
  bool otherContent = false;
};

int Unreadable(const std::string& why) {
  std::fprintf(stderr, "swingrun: cannot play the record: %s\n", why.c_str());
  return kUnreadable;
}

// The record's screen before its first frame (a record always notes it then), else a phone's.
void ScreenOf(const engine::Record& record, int& width, int& height) {
  // The defaults stand unless a note has two integers under screen; a malformed one is passed
  // over. The loop goes on after a match, so the last valid note of frame 0 wins.
  width = 540;
  height = 960;
  for (const engine::RecordedNote& n : record.notes) {
    // Relies on the notes being in frame order: the first one past frame 0 ends the search.
    if (n.frame > 0) break;
    // With exceptions off, text that is not JSON gives a discarded value, which fails is_object()
    // instead of throwing.
    const nlohmann::json note = nlohmann::json::parse(n.json, nullptr, false);
    if (note.is_object() && note.contains("screen") && note["screen"].is_array() && note["screen"].size() == 2 &&
        note["screen"][0].is_number_integer() && note["screen"][1].is_number_integer()) {
      width = note["screen"][0].get<int>();
      height = note["screen"][1].get<int>();
    }
  }
}

// The game the record was made in, booted from its profile: the bot's session or the player's run.
class ReplayGame {
 public:
  // Holds references to the record and the header, so both must outlive this object. Nothing is
  // built yet: Boot must succeed before Engine, Player or Frame is called.
  ReplayGame(const engine::Record& record, const nlohmann::json& header, const std::string& content)
      : record_(record), header_(header), content_(content) {}

  // The header's mode picks who plays. For bot, BotSession is given the record and holds the
  // player itself; for play and window, GameRun is booted and player_ drives its engine from
  // outside. The two ways never mix, and the other methods tell them apart by botGame_.
  bool Boot(std::string* error) {
    engine::AdSettings ads;
    if (!bot::AdSettingsFromJson(header_.value("ads", nlohmann::json()), ads, error)) return false;
    const std::string mode = header_.value("mode", "");
    const auto seed = header_.value("seed", std::uint64_t{1});
    const int level = header_.value("level", 0);
    const bool tester = header_.value("tester", false);
    if (mode == "bot") {
      bot::SessionOptions session;
      session.seed = seed;
      session.content = content_;
      session.startLevel = level;
      session.frame = header_.value("frame", 1.0f / 60.0f);
      session.ads = ads;
      session.replay = &record_;
      session.tester = tester;
      botGame_ = std::make_unique<bot::BotSession>(session);
      return botGame_->Boot(error);
    }
    if (mode != "play" && mode != "window") {
      if (error) *error = "a record of an unknown kind of session '" + mode + "'";
      return false;
    }
    GameOptions game;
    game.seed = seed;
    game.content = content_;
    game.level = level;
    game.tester = tester;
    game.adFill = ads.fillRate;
    game.adLatency = ads.latency;
    RecordSetup setup;
    setup.replay = &record_;
    run_ = std::make_unique<GameRun>(game, setup);
    if (!run_->Boot(error)) return false;
    // What goes wrong is for the tester to see; the game's chatter is not.
    run_->Engine().GetLogger().SetConsoleLevel(engine::LogLevel::Warning);
    // GameOptions took over the fill rate and latency alone, so the interactive flag is set on the
    // ad service after the boot, on top of the settings it already has.
    if (ads.interactive) {
      if (engine::AdDesktopService* desktop = run_->Engine().GetSystem<engine::AdServices>().Desktop()) {
        engine::AdSettings interactive = desktop->Settings();
        interactive.interactive = true;
        desktop->Configure(std::move(interactive));
      }
    }
    player_ = std::make_unique<bot::RecordPlayer>(record_);
    return true;
  }

  engine::Engine& Engine() { return botGame_ ? botGame_->Engine() : run_->Engine(); }
  bot::RecordPlayer& Player() { return botGame_ ? *botGame_->Replay() : *player_; }
  // Plays one recorded frame; false once the replay has gone another way.
  bool Frame() {
    // The bot session steps its own player, so the answer is read from DivergedAt() before and
    // after the step. Zero means no divergence, and a frame played after a mismatch still returns
    // false.
    if (botGame_) {
      const std::uint32_t diverged = Player().DivergedAt();
      botGame_->Frame();
      return diverged == 0 && Player().DivergedAt() == 0;
    }
    return Player().PlayFrame(run_->Engine());
  }
  // Empty while nothing has failed. Divergence is not a failure in this sense and is asked of the
  // player.
  std::string Failure() const {
    if (botGame_) return botGame_->SceneError();
    return run_->Failure();
  }

 private:
  const engine::Record& record_;
  const nlohmann::json& header_;
  std::string content_;
  std::unique_ptr<bot::BotSession> botGame_;
  std::unique_ptr<GameRun> run_;
  std::unique_ptr<bot::RecordPlayer> player_;
};

// The replay in a window at the speed it was played: P pauses, as in the game.
class ReplayHost final : public frontend::GameHost {
 public:
  explicit ReplayHost(ReplayGame& game, const engine::Record& record) : game_(game), record_(record) {}
  engine::Engine& Engine() override { return game_.Engine(); }
  // The record supplies the input; a player's own would send the game another way.
  bool TakesPlayerInput() const override { return false; }
  // Saves up real time and spends it on recorded frames, each costing its own dt, so the pace
  // follows the record even where frame lengths vary. With 0.04 s owed and frames of 0.016 s, two
  // are played and 0.008 s is kept for the next call.
  void Advance(float seconds) override {
    owed_ += seconds;
    bot::RecordPlayer& player = game_.Player();
    // Done() is asked first so that frames is not indexed after the player has finished.
    while (!player.Done() && owed_ >= record_.frames[player.Frame()].dt) {
      owed_ -= record_.frames[player.Frame()].dt;
      // The result is dropped: a replay that diverges goes on in the window, and RunReplay reports
      // it afterwards.
      game_.Frame();
    }
  }
  // Reaching the record's end does not count as ended; Advance, Step and Skip then simply play
  // nothing more.
  bool Ended() override { return !game_.Failure().empty(); }
  void Step() override {
    if (!game_.Player().Done()) game_.Frame();
  }
  void Skip(float seconds) override {
    const double until = game_.Engine().Time().time + seconds;
    while (!game_.Player().Done() && game_.Engine().Time().time < until - 1e-9) game_.Frame();
  }

 private:
  ReplayGame& game_;
  const engine::Record& record_;
  float owed_ = 0.0f;
};

int Diverged(bot::RecordPlayer& player, engine::Engine& engine) {
  std::fprintf(stderr,
               "swingrun: the replay went another way at frame %u (game time %.3f s): the state there differs "
               "from the record's; it was the same up to frame %u\n",
               player.DivergedAt(), engine.Time().time, player.LastMatch());
  return 1;
}

int RunReplay(const ReplayOptions& options) {
  std::string path = options.path;
  std::error_code ec;
  // A folder stands for the record.swrec in it. The error_code form does not throw, so a missing
  // path falls through to ReadFile, which gives the reason.
  if (std::filesystem::is_directory(path, ec)) path = (std::filesystem::path(path) / "record.swrec").string();
  engine::Record record;
  std::string why;
  if (!engine::RecordReader::ReadFile(path, record, &why)) return Unreadable(why);
  const nlohmann::json header = nlohmann::json::parse(record.header, nullptr, false);
  // is_object() has to come first, because value() throws on anything else.
  if (!header.is_object() || header.value("format", "") != "swingrun record") {
    return Unreadable(path + ": its header is not a swingrun record's");
  }
  const std::string content = ContentFolder(options.content);
  if (content.empty()) {
    std::fprintf(stderr, "swingrun: no content next to the executable or installed with it; give --content DIR\n");
    return 1;
  }
  // A header without a checksum gives an empty string, which differs from a real checksum and is
  // therefore refused too.
  const std::string made = header.value("content_sha256", "");
  if (const std::string here = report::ContentChecksum(content); made != here && !options.otherContent) {
    return Unreadable(path + ": it was made with other content (checksum " + made.substr(0, 12) + "..., " + content +
                      " has " + here.substr(0, 12) + "...): replay it with the content it was made with (--content)");
  }
  // Only a warning: the checkpoints decide whether this version still plays the game the same way.
  if (const std::string game = header.value("game", ""); game != SWINGRUN_VERSION) {
    std::fprintf(stderr, "swingrun: the record was made by swingrun %s and this is %s: it may go another way\n",
                 game.c_str(), SWINGRUN_VERSION);
  }

  int width = 540, height = 960;
  ScreenOf(record, width, height);
  // Opened for --shot before the game boots, so a picture that cannot be drawn is reported before
  // any frame is played.
  frontend::OffscreenView view;
  if (options.shotAt && !view.Open(width, height, content, &why)) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    return 1;
  }
  ReplayGame game(record, header, content);
  if (!game.Boot(&why)) {
    std::fprintf(stderr, "swingrun: %s\n", why.c_str());
    return 1;
  }
  engine::Engine& engine = game.Engine();
  bot::RecordPlayer& player = game.Player();
  // True when game time reaches the target or the record runs out, false on divergence or failure.
  // The margin of 1e-9 keeps rounding in the summed frame lengths from costing an extra frame: at
  // 1.9999999999 a target of 2 counts as reached.
  auto playUntil = [&](double time) {
    while (!player.Done() && engine.Time().time < time - 1e-9) {
      if (!game.Frame() || !game.Failure().empty()) return false;
    }
    return true;
  };
  if (options.shotAt) {
    frontend::GameView::Attach(engine);
    if (!playUntil(*options.shotAt)) return player.DivergedAt() ? Diverged(player, engine) : 1;
    std::vector<std::uint8_t> rgba;
    view.Capture(engine, rgba);
    if (!frontend::WritePng(options.out, width, height, rgba, &why)) {
      std::fprintf(stderr, "swingrun: %s\n", why.c_str());
      return 1;
    }
    // Prints the engine's own time, not T: a record shorter than T gives its last frame.
    std::printf("wrote %s: the record at %.2f s (frame %u), %dx%d\n", options.out.c_str(), engine.Time().time,
                player.Frame(), width, height);
    return 0;
  }
  if (options.window) {
    if (!playUntil(options.from)) return player.DivergedAt() ? Diverged(player, engine) : 1;
    engine::InstallQuitSignalHandlers();
    frontend::SdlWindow window;
    frontend::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    if (!window.Open(settings, &why)) {
      std::fprintf(stderr, "swingrun: cannot open the window: %s\n", why.c_str());
      return 1;
    }
    frontend::GameView shown;
    if (!shown.Init(content, &why)) {
      std::fprintf(stderr, "swingrun: %s\n", why.c_str());
      return 1;
    }
    ReplayHost host(game, record);
    frontend::WindowLoop(window, host, shown).Run();
    if (player.DivergedAt()) return Diverged(player, engine);
    return 0;
  }
  // No record reaches this time, so it plays to the end. The result is not needed, as failure and
  // divergence are each looked up below.
  playUntil(1e300);
  if (const std::string failed = game.Failure(); !failed.empty()) {
    std::fprintf(stderr, "swingrun: %s\n", failed.c_str());
    return 1;
  }
  if (player.DivergedAt()) return Diverged(player, engine);
  // Without a final state there is nothing more to compare, and matching checkpoints are enough
  // for exit status 0.
  if (!record.ended) {
    std::printf(
        "the record stops at frame %u without its final state (the game that made it was stopped); the "
        "replay matched all %u checkpoints\n",
        player.Frame(), player.CheckpointsMatched());
    return 0;
  }
  const nlohmann::json expected = nlohmann::json::parse(record.end, nullptr, false);
  const nlohmann::json got = bot::FinalState(engine, player.Frame());
  if (expected != got) {
    std::fprintf(stderr, "swingrun: the replay ended in another state than the record's:\n  record: %s\n  replay: %s\n",
                 expected.dump().c_str(), got.dump().c_str());
    return 1;
  }
  // The state counts levels from 0, so a level of 4 is printed as 5 and a missing one as 0.
  std::printf("the replay matches the record: %u frames, %.2f game s, %u checkpoints, level %d, coins %d\n",
              player.Frame(), engine.Time().time, player.CheckpointsMatched(), got.value("level", -1) + 1,
              got.value("coins", 0));
  return 0;
}

AppCommand::Registrar reg(
    {"replay", "play a record made with --record (or a bug folder) and check it goes the same way", [](CLI::App& cmd) {
       // CLI11 stores into these fields after this function has returned, so they live on the
       // heap. The returned closure shares ownership and keeps them alive until RunReplay has read
       // them.
       auto options = std::make_shared<ReplayOptions>();
       options->command = cmd.get_name();
       cmd.add_option("record", options->path, "the record file, or a bug folder holding one")
           ->type_name("FILE|FOLDER")
           ->required()
           ->check(AValue());
       cmd.add_option("--content", options->content,
                      "the content folder (default: next to the executable or installed)")
           ->type_name("DIR")
           ->check(ExistingFolder());
       CLI::Option* shot = cmd.add_option("--shot", options->shotAt, "write the frame at T game seconds as a PNG")
                               ->type_name("T")
                               ->check(FiniteRange(0.0, 1e7));
       CLI::Option* out =
           cmd.add_option("--out", options->out, "the PNG file of --shot")->type_name("FILE.png")->check(AValue());
       // Each needs the other, so RunReplay can rely on out being set whenever shotAt is.
       shot->needs(out);
       out->needs(shot);
       CLI::Option* window = cmd.add_flag(
           "--window", options->window,
           "play it in a window at the speed it was played (P pauses, . steps a frame, the right arrow skips 5 s)");
       cmd.add_option("--from", options->from, "with --window, play fast up to T game seconds first")
           ->type_name("T")
           ->check(FiniteRange(0.0, 1e7))
           ->needs(window);
       window->excludes(shot);
       cmd.add_flag("--other-content", options->otherContent,
                    "play it on content other than the record's (its checkpoints still say whether the game went "
                    "the same way)");
       return [options] { return RunReplay(*options); };
     }});

}  // namespace
}  // namespace app
