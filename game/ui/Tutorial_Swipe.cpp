/*
 * Plays a fading hand sweep in two chained halves. Play activates the item and repeats Sweep with
 * the period `moveTime`, the length of both halves together, so one sweep follows the other
 * without a rest.
 */
#include "game/ui/Tutorial_Swipe.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/util/CoroutineTemplate.h"
#include "game/util/Extensions.h"

namespace Vantle::UI {

void Tutorial_Swipe::Play() {
  Extensions::SetActive(*gameObject());
  CoroutineTemplate::RepeatCoroutine(*this, moveTime, [this](int) { Sweep(); });
}

void Tutorial_Swipe::Sweep() {
  if (!hand) return;
  engine::Ref<engine::Image> image = hand;
  auto place = [image](float pivotX, float alpha) {
    engine::Image* target = image.Get();
    if (!target) return;
    if (engine::RectTransform* rect = target->Rect()) rect->Pivot({pivotX, 0.5f});
    target->Color(Extensions::WithAlpha(target->Color(), alpha));
  };
  const float half = moveTime / 2.0f;
  // Here p runs from 1 to 0: pivot x goes from 0.5 to 0 and alpha from 1 to 0. The second half
  // runs p from 0 to 1, which takes pivot x from 0.5 to 1 and fades out again.
  auto first = CoroutineTemplate::LerpCoroutine(
      *this, true, half, 1.0f, 0.0f, [place](float p) { place(0.5f * p, p); }, {}, Eased());
  // Made running, so its first value (centred, opaque) lands at once; Then stops it and queues a copy.
  auto second = CoroutineTemplate::LerpCoroutine(
      *this, half, 0.0f, 1.0f, [place](float p) { place(0.5f + 0.5f * p, 1.0f - p); }, {}, Eased());
  first->Then(second);
}

void Tutorial_Swipe::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Tutorial_Swipe>("Tutorial_Swipe")
                   .Field("hand", &Tutorial_Swipe::hand)
                   .Field("moveTime", &Tutorial_Swipe::moveTime));
}

}  // namespace Vantle::UI
