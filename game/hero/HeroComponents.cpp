#include "game/hero/HeroComponents.h"

void RegisterHeroComponents(engine::ComponentRegistry&) {}
