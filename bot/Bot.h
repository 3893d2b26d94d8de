#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
class Button;
class GameObject;
}  // namespace engine

class EnemyBrain;

namespace bot {

// How the bot plays.
struct BotSettings {
  float resultDelay = 0.6f;  // seconds a result screen is looked at before its button is pressed
  float gain = 20.0f;        // pixels of finger movement per metre of arc between weapon and target
  float damping = 3.0f;      // pixels taken off per metre per second of the weapon's sideways speed
  float maxStep = 45.0f;     // the largest finger movement in one frame, pixels
  float reach = 1.8f;        // during the run, how far to either side of the hero's line the weapon goes, metres
  float finishArc = 70.0f;   // in the finish fight, how far to either side the weapon swings, degrees
  float strikeRange = 7.5f;  // an enemy this near the hero is struck at, metres
  float overshoot = 30.0f;   // how far past such an enemy the weapon aims, degrees
  float strikeArc = 80.0f;   // how far to either side the weapon may go for it, degrees
  float spinNudge = 1.0f;    // pixels per metre per second of the hammer's own sideways speed
  float margin = 60.0f;      // the finger lifts and presses again before it leaves the screen
  // Skill: the default plays as well as the bot can; more of any of them plays worse.
  float reactionDelay = 0.0f;  // seconds between what the bot sees in a run and its finger acting on it
  float aimError = 0.0f;       // degrees the aim wanders to either side of where it means to go
  float fingerSpeed = 0.0f;    // the fastest the finger moves, screen widths per second; 0 for no limit

  // A person's hand, as the levels are tuned for (docs/levels/README.md says why these values):
  // a quarter of a second from seeing to the finger acting, an aim that wanders 8 degrees to either
  // side, and a finger that crosses the screen at most 3 times a second.
  static BotSettings HumanLike();
};

// A player that only looks at the screen and touches it. Each frame, before the engine's tick, Step
// reads what a player would see (the result screens, the cover, the hero, his weapon and the
// enemies) and sends pointer presses, moves and releases to the UI event system:
//   - when a level is ready it presses and drags to start the run;
//   - while the run goes it swings the weapon towards the living enemy nearest to the hero, keeping it
//     over the track during the run, and sweeps it through that enemy once it is near, from whatever
//     side it comes; the hammer, which whirls on its own, it only nudges along;
//   - after a loss it waits a little longer before the next run, so a retry does not repeat the last;
//   - with an aim error its aim wanders to and fro, in a rhythm that each level's run draws anew from
//     `seed`: the same seed plays the same way, other seeds miss elsewhere;
//   - a moment after a result screen appears it taps its button.
class Bot {
 public:
  explicit Bot(engine::Engine& engine, BotSettings settings = {}, std::uint64_t seed = 1);

  void Step(float dt);

  // Presses the bot made on result screens.
  int ButtonTaps() const { return buttonTaps_; }

 private:
  enum class Finger { Up, Down };

  engine::Button* VisibleResultButton() const;
  bool LevelReady() const;
  void Steer();
  void Press(const engine::Vec2& at);
  void Move(const engine::Vec2& to);
  void Release();
  void Drag(float dx, const engine::Vec2& home, const engine::Vec2& screen);
  float Delayed(float dx);
  float AimWander();
  float FingerLimit(float dx, const engine::Vec2& screen) const;

  // What the bot saw of the weapon and its target in one frame.
  struct Sight {
    float at = 0.0f;      // game seconds the bot had steered
    float angle = 0.0f;   // the weapon's bearing from the hero's line, radians, right positive
    float rate = 0.0f;    // how fast that bearing changed, radians per second
    float wanted = 0.0f;  // where the bot meant the weapon to go, radians
    float radius = 1.0f;  // the weapon's distance from the hero on the ground, metres
  };
  // The sight of `reactionDelay` seconds ago.
  Sight Seen(const Sight& now);
  float Learnt(const Sight& seen, engine::GameObject& stick) const;

  engine::Engine* engine_;
  BotSettings settings_;
  Finger finger_ = Finger::Up;
  engine::Vec2 pointer_{0.0f};
  float resultSeen_ = 0.0f;
  bool tapPending_ = false;
  int buttonTaps_ = 0;
  int frame_ = 0;
  int startFrames_ = 0;                           // frames the finger has dragged without the run starting
  int readyFrames_ = 0;                           // frames the level has been ready
  int retries_ = 0;                               // losses in a row
  std::vector<engine::Ref<EnemyBrain>> enemies_;  // as last looked for
  int enemiesSeen_ = -1000;                       // the frame of that look
  float dt_ = 0.0f;                               // the frame's time step
  float clock_ = 0.0f;                            // game seconds the bot has steered
  std::deque<std::pair<float, float>> pushes_;    // the hammer's nudges waiting for the reaction delay
  float delayedPush_ = 0.0f;                      // the latest that is due
  std::deque<Sight> sights_;                      // what was seen, waiting for the reaction delay
  engine::Ref<EnemyBrain> threat_;                // the enemy the weapon went for last frame
  float threatDistance_ = 0.0f;                   // and its distance from the hero then
  std::mt19937_64 hand_;                          // draws the aim's wander, from the seed
  bool wanderDrawn_ = false;                      // this level's wander has been drawn
  float wanderPhase_ = 0.0f;                      // where in its swing the wander starts, radians
  float wanderRate_ = 0.05f;                      // radians of its swing per frame
};

}  // namespace bot
