/*
 * Runs two ping-pong animations side by side for each tap, one scaling the hand and one fading the
 * circle; Play activates the item, clears the circle and repeats Tap.
 */
#include "game/ui/Tutorial_TapToPlay.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/util/CoroutineTemplate.h"
#include "game/util/Extensions.h"

namespace Vantle::UI {

void Tutorial_TapToPlay::Play() {
  Extensions::SetActive(*gameObject());
  // Tap reads this alpha as the one to fade back to, and it keeps the circle unseen through the
  // flash's delay.
  if (circle) circle->Color(engine::Color::White().WithAlpha(0.0f));
  CoroutineTemplate::RepeatCoroutine(*this, 2.0f * moveTime + interval, [this](int) { Tap(); });
}

void Tutorial_TapToPlay::Tap() {
  if (engine::RectTransform* rect = hand.Get()) {
    CoroutineTemplate::ScaleTo(*this, *rect->gameObject(), engine::Vec3(0.9f), moveTime, CoroutineTemplate::Axis::ALL,
                               {}, Eased(0.0f, true));
  }
  if (engine::Image* flash = circle.Get()) {
    // With `moveTime` 0.5 the flash waits 0.325 seconds and rises for 0.175, so it peaks at 0.5,
    // when the hand turns back.
    CoroutineTemplate::ChangeAlpha(*this, 0.35f * moveTime, *flash, 1.0f, {}, Eased(0.65f * moveTime, true));
  }
}

void Tutorial_TapToPlay::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Tutorial_TapToPlay>("Tutorial_TapToPlay")
                   .Field("hand", &Tutorial_TapToPlay::hand)
                   .Field("circle", &Tutorial_TapToPlay::circle)
                   .Field("moveTime", &Tutorial_TapToPlay::moveTime)
                   .Field("interval", &Tutorial_TapToPlay::interval));
}

}  // namespace Vantle::UI
