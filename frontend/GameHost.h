#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Engine;
}

namespace frontend {

// What the game tells the debug overlay beyond what the engine holds.
struct GameFacts {
  int level = 0;  // as players count
  int combo = 0;
  int coins = 0;
  int enemiesAlive = 0;
};

// The running game as the window loop sees it: the app side boots the session (content, profile,
// store, analytics) and says how time moves on. The front-end never sees the game's own types.
class GameHost {
 public:
  virtual ~GameHost() = default;
  virtual engine::Engine& Engine() = 0;
  // Moves the game on by `seconds` of real time.
  virtual void Advance(float seconds) = 0;
  // Whether the player's pointer reaches the game (not while the bot plays).
  virtual bool TakesPlayerInput() const { return true; }
  // True when the game cannot go on (the window closes).
  virtual bool Ended() { return false; }
  virtual void Facts(GameFacts& facts) { (void)facts; }
  // While paused, '.' moves a host that can on by one frame; the right arrow skips seconds ahead (a
  // replay does both; the game, which goes by the player's time, neither).
  virtual void Step() {}
  virtual void Skip(float seconds) { (void)seconds; }
  // The tester asked for a bug report (F2, or the debug panel's button); `rgba` is the frame on screen
  // then, `width` x `height`, RGBA rows from the top. A host that makes none ignores it.
  virtual void BugReport(const std::vector<std::uint8_t>& rgba, int width, int height) {
    (void)rgba;
    (void)width;
    (void)height;
  }
};

}  // namespace frontend
