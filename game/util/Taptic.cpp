/*
 * Sends haptic requests to the platform along two paths. Direct taps go through PlayablePlatform,
 * which may refuse them; weighted taps first pass the gate in TapTicExample, then call the same
 * direct functions. The gate's state is static, but an instance's Awake and LateUpdate are what
 * reopen it within a running engine.
 */
#include "game/util/Taptic.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

// The platform of the running game, when a direct tap may play at all.
engine::Platform* PlayablePlatform() {
  if (!Taptic::tapticOn) return nullptr;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  engine::Platform& platform = e->GetSystem<engine::Platform>();
  return platform.IsEditor() ? nullptr : &platform;
}

void Play(engine::HapticKind kind) {
  if (engine::Platform* p = PlayablePlatform()) p->Haptics().Play(kind);
}

}  // namespace

void Taptic::LightFunc() { Play(engine::HapticKind::LightImpact); }
void Taptic::MediumFunc() { Play(engine::HapticKind::MediumImpact); }
void Taptic::Heavyfunc() { Play(engine::HapticKind::HeavyImpact); }
void Taptic::Selection() { Play(engine::HapticKind::Selection); }
void Taptic::Success() { Play(engine::HapticKind::Success); }
void Taptic::Warning() { Play(engine::HapticKind::Warning); }
void Taptic::Failure() { Play(engine::HapticKind::Failure); }

void Taptic::Vibrate() {
  if (engine::Platform* p = PlayablePlatform()) p->Haptics().Vibrate();
}

void Taptic::Default() {
  if (engine::Platform* p = PlayablePlatform()) p->Haptics().DeviceVibrate();
}

void Taptic::Light() { TapTicExample(1, LightFunc); }
void Taptic::Medium() { TapTicExample(2, MediumFunc); }
void Taptic::Heavy() { TapTicExample(3, Heavyfunc); }

void Taptic::TapTicExample(std::int32_t _factorWeight, const std::function<void()>& _someTaptic) {
  // The weight is raised before the frame flag is tested. Light then Heavy in one frame: 0 becomes
  // 1 and Light goes out; 1 becomes 3, but the flag stops Heavy.
  if (IsMayWithWeightFactor(_factorWeight) && IsMayToTapTic()) {
    if (_someTaptic) _someTaptic();
    // Spends the frame even if the callback is empty or found no playable platform.
    UsedTaptic();
  }
}

// Not a pure query: asking twice with weight 2 from 0 gives true, then false.
bool Taptic::IsMayWithWeightFactor(std::int32_t _weightFactor) {
  if (weightOfTic >= _weightFactor) return false;
  weightOfTic = _weightFactor;
  return true;
}

bool Taptic::IsMayToTapTic() { return tapticOn && !isTicedOnThisFrame; }

void Taptic::UsedTaptic() { isTicedOnThisFrame = true; }

void Taptic::Awake() {
  // A new instance starts a new frame cycle: nothing of an earlier game's last frame carries over.
  isTicedOnThisFrame = false;
  weightOfTic = 0;
}

void Taptic::LateUpdate() {
  isTicedOnThisFrame = false;
  // Must be cleared with the flag: a leftover 3 would refuse weights 1 to 3 in later frames.
  weightOfTic = 0;
  // Whole literals rather than a string built every frame.
  engine::Log::Debug(isTicedOnThisFrame ? "Taptic log isTicedOnThisFrame True" : "Taptic log isTicedOnThisFrame False",
                     this);
}
