// The sounds of a level as the player hears them: the bot plays shipped levels headless, where every
// sound goes to the recording device, and each action and event must be heard when it happens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/hero/PlayerMove.h"

namespace {

namespace fs = std::filesystem;

struct Heard {
  std::vector<engine::RecordingAudioDevice::Played> sounds;
  double finishAt = -1.0;  // game time of the finish line
  double endAt = -1.0;     // game time of the level's end
  bool won = false;
  std::vector<std::pair<double, double>> running;  // spans of game time the hero ran
  std::string musicWhileRunning;                   // the music that looped while he ran
};

// Plays level `level` once with the bot from a fresh profile, following what is heard and when.
Heard PlayLevel(int level) {
  const fs::path data = fs::path(::testing::TempDir()) / ("swingrun_sounds_" + std::to_string(level) + "_" +
                                                          std::to_string(static_cast<long>(getpid())));
  fs::remove_all(data);
  fs::create_directories(data);
  bot::SessionOptions options;
  options.content = SWINGRUN_CONTENT_DIR;
  options.dataFolder = data.string();
  options.fresh = true;
  options.seed = 3;
  options.startLevel = level;
  options.levelTimeLimit = 180.0f;
  Heard heard;
  {
    bot::BotSession session(options);
    std::string error;
    EXPECT_TRUE(session.Boot(&error)) << error;
    engine::Engine& engine = session.Engine();
    auto* recorder = dynamic_cast<engine::RecordingAudioDevice*>(engine.GetSystem<engine::AudioSystem>().Device());
    EXPECT_NE(recorder, nullptr);
    if (!recorder) return heard;
    LevelController* subscribed = nullptr;
    bool ended = false;
    if (GameC* game = GameC::Instance()) {
      game->OnLevelEnd.Add([&](bool won) {
        if (ended) return;
        ended = true;
        heard.won = won;
        heard.endAt = engine.Time().time;
      });
    }
    double runStart = -1.0;
    for (int frame = 0; frame < 60 * 200 && !ended; ++frame) {
      LevelController* level = LevelController::Instance();
      if (level && level != subscribed) {
        subscribed = level;
        level->OnStartFinish.AddFor(level, [&] { heard.finishAt = engine.Time().time; });
      }
      session.Frame();
      const auto movers = engine.FindObjectsOfType<PlayerMove>();
      const bool running = !movers.empty() && movers[0]->IsRunning();
      if (running && runStart < 0.0) runStart = engine.Time().time;
      if (running) heard.musicWhileRunning = recorder->Music();
      if (!running && runStart >= 0.0) {
        heard.running.emplace_back(runStart, engine.Time().time);
        runStart = -1.0;
      }
    }
    // A second of the result screen: its jingle.
    session.PlaySeconds(1.0f);
    heard.sounds.assign(recorder->Entries().begin(), recorder->Entries().end());
  }
  fs::remove_all(data);
  return heard;
}

int Count(const Heard& heard, const std::string& name) {
  return static_cast<int>(
      std::count_if(heard.sounds.begin(), heard.sounds.end(), [&](const auto& s) { return s.name == name; }));
}

// The game time at which `name` was first heard, or -1.
double First(const Heard& heard, const std::string& name) {
  for (const auto& s : heard.sounds) {
    if (s.name == name) return s.time;
  }
  return -1.0;
}

TEST(SoundScenario, EveryActionOfALevelIsHeardWhenItHappensAndTheWeaponSoundsAsItsKind) {
  const struct {
    int level;
    std::string hit, music;
  } levels[] = {{1, "hit", "music/coast"},
                {12, "hit_hammer", "music/desert"},
                {11, "cut", "music/desert"},
                {5, "hit_soft", "music/meadow"}};
  for (const auto& [level, hit, music] : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Heard heard = PlayLevel(level);
    ASSERT_GT(heard.endAt, 0.0) << "the level did not end";
    // The player's actions: swings, the weapon's own hit, no other weapon's.
    EXPECT_GT(Count(heard, "swing"), 0);
    EXPECT_GT(Count(heard, hit), 0);
    for (const char* other : {"hit", "hit_hammer", "cut", "hit_soft"}) {
      if (other != hit) {
        EXPECT_EQ(Count(heard, other), 0) << other;
      }
    }
    // What he sees: enemies going down, coins arriving, his feet while he runs.
    EXPECT_GT(Count(heard, "kill"), 0);
    EXPECT_GT(Count(heard, "coin"), 0);
    EXPECT_GT(Count(heard, "step"), 0);
    // Knocked enemies that land below the track: a splash over water (level 1), a thud over ground.
    EXPECT_GT(Count(heard, level == 1 ? "splash" : "thud"), 0);
    // Every tenth kill in a row brings a praise word; the result screen's button is tapped.
    EXPECT_GT(Count(heard, "praise"), 0);
    EXPECT_GT(Count(heard, "tap"), 0);
    // The finish line at the moment it is crossed, and the jingle (and a death) when the level ends.
    if (heard.finishAt > 0.0) {
      EXPECT_NEAR(First(heard, "finish"), heard.finishAt, 1e-6);
    }
    EXPECT_NEAR(First(heard, heard.won ? "win" : "lose"), heard.endAt, 1e-6);
    if (!heard.won) {
      EXPECT_NEAR(First(heard, "death"), heard.endAt, 1e-6);
    }
    // The theme's music loops under the run.
    EXPECT_EQ(heard.musicWhileRunning, music);
    // The effects alone never leave 3 s of silence while the hero runs.
    EXPECT_FALSE(heard.running.empty());
    for (const auto& [from, to] : heard.running) {
      double last = from;
      for (const auto& s : heard.sounds) {
        if (s.time < from || s.time > to) continue;
        EXPECT_LE(s.time - last, 3.0) << "silent from " << last << " s to " << s.time << " s";
        last = s.time;
      }
      EXPECT_LE(to - last, 3.0) << "silent from " << last << " s to the end of the run at " << to << " s";
    }
  }
}

}  // namespace
