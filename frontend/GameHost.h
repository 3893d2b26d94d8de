#pragma once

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
};

}  // namespace frontend
