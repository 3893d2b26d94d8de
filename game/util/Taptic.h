#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/EngineLocal.h"

// The game's one way to the haptic motor. Every tap obeys the master switch `tapticOn`; the light,
// medium and heavy impacts are throttled to one per frame (the first throttled tap of a frame wins).
// One instance in a scene that stays loaded clears the throttle after every frame. The switch and the
// throttle belong to the engine that runs the game (EngineLocal): a new engine starts switched on.
class Taptic : public engine::Component {
 public:
  static inline engine::EngineLocal<bool> tapticOn{true};

  // Direct taps: they play unless switched off or inside the authoring environment.
  static void LightFunc();
  static void MediumFunc();
  static void Heavyfunc();
  static void Selection();
  static void Success();
  static void Warning();
  static void Failure();
  static void Vibrate();
  static void Default();

  // Throttled taps, of weights 1, 2 and 3.
  static void Light();
  static void Medium();
  static void Heavy();

  static void TapTicExample(std::int32_t _factorWeight, const std::function<void()>& _someTaptic);
  static bool IsMayWithWeightFactor(std::int32_t _weightFactor);
  static bool IsMayToTapTic();
  static void UsedTaptic();

  void Awake() override;
  void LateUpdate() override;
  const char* TypeName() const override { return "Taptic"; }

 private:
  static inline engine::EngineLocal<bool> isTicedOnThisFrame{false};
  static inline engine::EngineLocal<std::int32_t> weightOfTic{0};
};
