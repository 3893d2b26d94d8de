/*
 * Show writes a random word to the label and starts Showing, which animates the object's scale
 * with tweens.
 */
#include "game/ui/PerfectController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"

void PerfectController::Awake() { _instance.Claim(this); }

void PerfectController::Start() { _text = GetComponent<engine::Label>(); }

void PerfectController::Show() {
  // A popup shown before its first frame still finds its label.
  if (!_text) _text = GetComponent<engine::Label>();
  // With no label or no words the text stays as it was, but the animation and the sound still run.
  if (_text && !_phrezes.empty()) {
    const int index = engine().GetRandom().Range(0, static_cast<int>(_phrezes.size()));
    _text->Text(_phrezes[static_cast<size_t>(index)]);
  }
  StartRoutine(Showing());
  engine().GetSystem<engine::AudioSystem>().Play("praise");
}

engine::Routine PerfectController::Showing() {
  // Stops tweens left from an earlier popup, which would otherwise drive the same scale as the new
  // swell.
  engine::KillTweens(transform());
  engine::TweenLocalScale(transform(), engine::Vec3(1.0f), 0.8f).SetEase(engine::Ease::OutExpo);
  // The wait counts from the start of the swell: full size at 0.8 s, shrinking from 1 s to 2 s.
  co_await engine::WaitSeconds{1.0f};
  engine::TweenLocalScale(transform(), engine::Vec3(0.0f), 1.0f).SetEase(engine::Ease::OutExpo);
}

void PerfectController::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(
      engine::ComponentType<PerfectController>("PerfectController").Field("_phrezes", &PerfectController::_phrezes));
}
