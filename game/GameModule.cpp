#include "game/GameModule.h"

#include "engine/core/Engine.h"

namespace game {

void Install(engine::Engine& engine) { engine.TargetFrameRate(60); }

}  // namespace game
