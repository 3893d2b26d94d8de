#include "game/debug/FPSCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"

namespace {
// The reciprocal of a frame time held as a float lands a hair below a whole rate (1 / (1/60) gives
// 59.99999): the rate is taken with this much to spare before its fraction is dropped.
constexpr double kRoundingSlack = 1e-3;
// Far above any real rate; keeps a degenerate frame time inside what a float holds.
constexpr double kHighestRate = 1e9;
}  // namespace

void FPSCounter::Awake() {
  m_Text = GetComponent<engine::Label>();
  if (!m_Text) engine::Log::Warning("FPSCounter needs a label on its own object", this);
}

void FPSCounter::Update() {
  const double frame = engine().Time().smoothDeltaTime;
  // A clock that has measured no time has no rate: the label keeps the last one.
  if (!(frame > 0.0) || !std::isfinite(frame)) return;
  m_AverageFramerate = static_cast<float>(std::floor(std::min(1.0 / frame + kRoundingSlack, kHighestRate)));
  if (engine::Label* label = m_Text.Get()) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(m_AverageFramerate));
    label->Text(text);
  }
}

void FPSCounter::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<FPSCounter>("FPSCounter"));
}
