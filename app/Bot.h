#pragma once

#include "engine/core/Math.h"

namespace engine {
class Engine;
class Button;
}  // namespace engine

namespace app {

// How the bot plays.
struct BotSettings {
  float resultDelay = 0.6f;  // seconds a result screen is looked at before its button is pressed
  float gain = 0.2f;         // fraction of the on-screen gap between weapon and enemy closed per frame
  float maxStep = 45.0f;     // the largest finger movement in one frame, pixels
  float margin = 60.0f;      // the finger lifts and presses again before it leaves the screen
};

// A player that only looks at the screen and touches it. Each frame, before the engine's tick, Step
// reads what a player would see (the result screens, the weapon and the enemies through the main
// camera) and sends pointer presses, moves and releases to the UI event system:
//   - when a level is ready it presses and drags to start the run;
//   - while the run goes it drags the weapon towards the nearest living enemy on the screen;
//   - a moment after a result screen appears it taps its button.
class Bot {
 public:
  explicit Bot(engine::Engine& engine, BotSettings settings = {});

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

  engine::Engine* engine_;
  BotSettings settings_;
  Finger finger_ = Finger::Up;
  engine::Vec2 pointer_{0.0f};
  float resultSeen_ = 0.0f;
  bool tapPending_ = false;
  int buttonTaps_ = 0;
  int frame_ = 0;
};

}  // namespace app
