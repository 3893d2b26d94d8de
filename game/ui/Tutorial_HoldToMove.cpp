/*
 * Animates the hand hint as a repeating chain of five steps. Play activates the item and gives
 * PressAndSlide to an endless repeat, which calls it at once and then once per period; each call
 * builds a fresh chain on this component.
 */
#include "game/ui/Tutorial_HoldToMove.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/util/CoroutineTemplate.h"
#include "game/util/Extensions.h"

namespace Vantle::UI {

void Tutorial_HoldToMove::Play() {
  Extensions::SetActive(*gameObject());
  // With the defaults 2 x 1.0 + 2 x 0.2 + 0.5 = 2.9 seconds: the chain takes about 2.4, and the
  // rest absorbs the frame rounding of its steps before the next press.
  const float period = 2.0f * moveTime + 2.0f * pressTime + interval;
  CoroutineTemplate::RepeatCoroutine(*this, period, [this](int) { PressAndSlide(); });
}

void Tutorial_HoldToMove::PressAndSlide() {
  engine::RectTransform* rect = hand.Get();
  if (!rect) return;
  engine::Ref<engine::RectTransform> target = rect;
  auto pivotX = [target](float x) {
    if (target) target->Pivot({x, 0.5f});
  };
  auto scale = [target](engine::Vec3 s) {
    if (target) target->transform().LocalScale(s);
  };
  auto press = CoroutineTemplate::ScaleTo(*this, true, *rect->gameObject(), engine::Vec3(0.8f), pressTime);
  // The later steps are built idle and wait their turn. The release names its start scale, 0.8,
  // because ScaleTo would read the scale now, before the press has shrunk the hand.
  press->Then(CoroutineTemplate::LerpCoroutine(*this, false, moveTime / 2.0f, 0.5f, 0.0f, pivotX, {}, Eased()))
      ->Then(CoroutineTemplate::LerpCoroutine(*this, false, moveTime, 0.0f, 1.0f, pivotX, {}, Eased()))
      ->Then(CoroutineTemplate::LerpCoroutine(*this, false, moveTime / 2.0f, 1.0f, 0.5f, pivotX, {}, Eased()))
      ->Then(CoroutineTemplate::LerpCoroutine(*this, false, pressTime, engine::Vec3(0.8f), engine::Vec3(1.0f), scale));
}

void Tutorial_HoldToMove::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Tutorial_HoldToMove>("Tutorial_HoldToMove")
                   .Field("hand", &Tutorial_HoldToMove::hand)
                   .Field("moveTime", &Tutorial_HoldToMove::moveTime)
                   .Field("pressTime", &Tutorial_HoldToMove::pressTime)
                   .Field("interval", &Tutorial_HoldToMove::interval));
}

}  // namespace Vantle::UI
