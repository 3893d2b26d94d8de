#pragma once

#include <memory>
#include <string>
#include <vector>

#include "web/src/WebOptions.h"

namespace engine {
class ContentLibrary;
class Engine;
}  // namespace engine
namespace bot {
class Bot;
}

namespace web {

// The game as the page runs it: the engine booted from the packed content with the browser's
// services and sound, one frame per animation frame of the page, played by the player's fingers or
// by the bot. Drawing is the page's (see main.cpp); the game only moves on.
class WebGame {
 public:
  // Frame times kept for the figures of a bench run: the finish fight's first frames, and more.
  static constexpr size_t kTimedFrames = 600;

  explicit WebGame(WebOptions options);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Installs the services and the sound device, loads the content and the main scene. False with
  // `error` set when the game cannot start.
  bool Boot(const std::string& content, const std::string& dataFolder, std::string* error);

  engine::Engine& Engine() { return *engine_; }
  // Whether the player's fingers reach the game (not while the bot plays).
  bool TakesPlayerInput() const { return !bot_; }

  // One frame of `seconds` of real time: the bot looks and touches (in bot mode), then the engine
  // ticks in frames of at most 1/30 s, so a slow or stalled page does not jump the game ahead.
  void Frame(float seconds);

  // The canvas size in device pixels: the screen the UI lays itself out on.
  void Resize(int width, int height);

  // The page is hidden (another tab, the phone's home screen): a change still held back by the save
  // throttle is written now, as the page may never be shown again.
  void Hidden();
  // The page goes away: the game quits (OnQuit, pending saves written) and runs no more frames.
  void Quit();
  bool Quitted() const { return quitted_; }
  // A run is on (the hero runs or fights).
  bool Playing() const;

  // In a bench run, whether this frame is timed (the finish fight is on), and its time.
  bool Timing() const;
  void RecordFrame(double milliseconds);

  // What the page and its tests read: phase ("start", "playing", "won", "lost"), the stored level
  // (as players count) and coins, wins, frames, game time, whether the finish fight is on or a save is held
  // back, where the weapon is on screen, and in a bench run the timed frames. JSON.
  std::string Status() const;

 private:
  void Step(float seconds);

  WebOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::ContentLibrary> library_;
  std::unique_ptr<bot::Bot> bot_;
  bool quitted_ = false;
  std::string lastEnd_;  // "won" or "lost" once a level ended, until the next level starts
  int wins_ = 0;
  int losses_ = 0;
  std::vector<double> frameMs_;
};

}  // namespace web
