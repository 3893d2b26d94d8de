/*
 * Measures the hero's run each frame and feeds it to the bar as whole percents. Update adds the
 * ground covered since the last frame to _run, and Show clamps the resulting fraction and passes
 * on only changed percents. A level start clears this state and remembers the current level, which
 * Update ignores until another one takes its place.
 */
#include "game/ui/RunProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/ui/ProgressBar.h"

namespace {

// Height is left out, so jumps and drops add no distance: (3, 5, 4) measures 5.
float Flat(const engine::Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

void RunProgress::Start() {
  if (GameC* game = GameC::Instance()) game->OnLevelStart.Add(this, &RunProgress::OnLevelStart);
  Show(0.0f);
}

void RunProgress::OnDestroy() {
  if (GameC* game = GameC::Instance()) game->OnLevelStart.Remove(this, &RunProgress::OnLevelStart);
}

void RunProgress::OnLevelStart(int) {
  // The level that ends is still loaded for a few frames: its finished run must not fill the new bar.
  _endedLevel = LevelController::Instance();
  // Forgetting the hero makes the next accepted Update take a new starting position and look up
  // the finish again.
  _hero.Reset();
  _run = 0.0f;
  _progress = 0.0f;
  Show(0.0f);
}

void RunProgress::Update() {
  LevelController* level = LevelController::Instance();
  if (level == _endedLevel.Get()) return;
  engine::GameObject* hero = level ? level->Player() : nullptr;
  if (!hero) return;
  if (_hero.Get() != hero) {
    // A new hero stands at the level's start.
    _hero = hero;
    _finish = engine().FindWithTag(finishTag);
    _last = hero->transform().Position();
    _run = 0.0f;
  }
  // During the finish fight the bar is full, whatever distance remains.
  if (level->IsFinishFight()) {
    Show(1.0f);
    return;
  }
  const engine::GameObject* finish = _finish.Get();
  if (!finish) return;
  const engine::Vec3 at = hero->transform().Position();
  _run += Flat(at - _last);
  _last = at;
  const float ahead = Flat(finish->transform().Position() - at);
  const float total = _run + ahead;
  // The threshold avoids dividing by almost zero. With 30 run and 30 ahead this gives 0.5; a
  // detour to 35 run and 40 ahead gives about 0.47, and the maximum holds 0.5.
  if (total > 1e-4f) Show(std::max(_progress, _run / total));
}

void RunProgress::Show(float progress) {
  _progress = std::clamp(progress, 0.0f, 1.0f);
  const int percent = static_cast<int>(std::floor(_progress * 100.0f));
  // _shownPercent starts at -1, so the first call always reaches the bar, even for 0.
  if (percent == _shownPercent) return;
  _shownPercent = percent;
  // Whole percents: the caption reads "37 %", not a run of decimals.
  if (Vantle::UI::ProgressBar* bar = progressBar.Get()) bar->SetProgress(percent, 100);
}

void RunProgress::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<RunProgress>("RunProgress")
                   .Field("progressBar", &RunProgress::progressBar)
                   .Field("finishTag", &RunProgress::finishTag));
}
