/*
 * Makes the item's object active on Play and supplies the eased settings from which the animated
 * hints build their routines.
 */
#include "game/ui/TutorialItem.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "game/util/Extensions.h"

namespace Vantle::UI {

void TutorialItem::Play() { Extensions::SetActive(*gameObject()); }

CoroutineTemplate::Settings TutorialItem::Eased(float delay, bool pingPong) {
  // The loop flag stays false because the hints repeat through RepeatCoroutine instead.
  return CoroutineTemplate::Settings(false, delay, pingPong, false, 0.0f, CoroutineTemplate::EaseInOutCurve());
}

void TutorialItem::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<TutorialItem>("TutorialItem"));
}

}  // namespace Vantle::UI
