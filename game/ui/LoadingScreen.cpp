/*
 * Rebuilds the caption every frame from game time alone, so no counter is kept and a changed text
 * or speed shows at once.
 */
#include "game/ui/LoadingScreen.h"

#include <cmath>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

int LoadingScreen::DotsAt(double gameTime, float dotsSpeed) {
  const double steps = gameTime * static_cast<double>(dotsSpeed);
  if (!std::isfinite(steps)) return 0;
  // The remainder is taken before the cast, so a long running time cannot overflow the int. 5.5
  // steps leave 1.5 and give 1 dot; -0.5 floors to -1 and becomes 3.
  double n = std::floor(std::fmod(steps, 4.0));
  if (n < 0.0) n += 4.0;  // a negative speed counts down through the same four steps
  return static_cast<int>(n) & 3;
}

void LoadingScreen::Update() {
  if (!loadingLabel) return;
  std::string text = loadingText;
  const int dots = DotsAt(engine().Time().time, dotsSpeed);
  for (int i = 0; i < dots; ++i) text += '.';
  loadingLabel->Text(std::move(text));
}

void LoadingScreen::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<LoadingScreen>("LoadingScreen")
                   .Field("loadingLabel", &LoadingScreen::loadingLabel)
                   .Field("loadingText", &LoadingScreen::loadingText)
                   .Field("dotsSpeed", &LoadingScreen::dotsSpeed));
}
