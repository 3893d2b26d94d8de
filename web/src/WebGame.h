#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "web/src/WebOptions.h"

namespace engine {
class ContentLibrary;
class Engine;
}  // namespace engine
namespace app {
class Bot;
}

namespace web {

// The game as the page runs it: the engine booted from the packed content with the browser's
// services, one frame per animation frame of the page, fed by the player's fingers or by the bot.
class WebGame {
 public:
  explicit WebGame(WebOptions options);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Installs the services, loads the content and the main scene. False with `error` set when the game
  // cannot start.
  bool Boot(const std::string& content, const std::string& dataFolder, std::string* error);

  // One frame of `seconds` of real time: the bot looks and touches (in bot mode), then the engine
  // ticks in frames of at most 1/30 s, so a slow or stalled page does not jump the game ahead.
  void Frame(float seconds);

  // The canvas size in device pixels: the screen the UI lays itself out on.
  void Resize(int width, int height);
  // The player's finger (or mouse), in canvas device pixels with the origin at the top left.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);

  // The page goes away: the game quits (OnQuit, pending saves written) and runs no more frames.
  void Quit();
  bool Quitted() const { return quitted_; }

  // What the page and its tests read: phase ("start", "playing", "won", "lost"), the stored level
  // (as players count), wins, frames, and where the weapon is on screen. JSON.
  std::string Status() const;

 private:
  engine::Vec2 ToScreen(float x, float y) const;

  WebOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::ContentLibrary> library_;
  std::unique_ptr<app::Bot> bot_;
  int height_ = 960;
  bool quitted_ = false;
  std::string lastEnd_;  // "won" or "lost" once a level ended, until the next run starts
  int wins_ = 0;
  int losses_ = 0;
};

}  // namespace web
