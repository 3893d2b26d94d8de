/*
 * Adds up game time while the hero runs and gives at most one footfall a frame.
 */
#include "game/hero/Footfalls.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "game/hero/PlayerMove.h"
#include "game/hero/StepsController.h"

void Footfalls::Update() {
  const PlayerMove* move = _move.Get();
  if (!move || !move->IsRunning() || _interval <= 0.0f) {
    // Stopping drops the part of the interval already run, but keeps which foot comes next.
    _sinceLast = 0.0f;
    return;
  }
  _sinceLast += engine().Time().deltaTime();
  if (_sinceLast < _interval) return;
  // Subtracting keeps the overshoot, so the rhythm does not drift: 0.31 s at an interval of 0.3
  // carries 0.01 over.
  _sinceLast -= _interval;
  if (StepsController* steps = _steps.Get()) {
    if (_left) {
      steps->SpawnStepLeft();
    } else {
      steps->SpawnStepRight();
    }
  }
  _left = !_left;
  engine().GetSystem<engine::AudioSystem>().Play("step");
}

void Footfalls::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Footfalls>("Footfalls")
                   .Field("_move", &Footfalls::_move)
                   .Field("_steps", &Footfalls::_steps)
                   .Field("_interval", &Footfalls::_interval, engine::FieldRange{0.05f, 2.0f}));
}
