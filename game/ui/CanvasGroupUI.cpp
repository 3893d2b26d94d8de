#include "game/ui/CanvasGroupUI.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FadeGroup.h"
#include "game/util/CoroutineTemplate.h"

void CanvasGroupUI::Awake() { canvasGroup = GetComponent<engine::FadeGroup>(); }

engine::FadeGroup* CanvasGroupUI::CanvasGroup() {
  // A panel that starts inactive is asked to show before its Awake has run.
  if (!canvasGroup) canvasGroup = GetComponent<engine::FadeGroup>();
  return canvasGroup.Get();
}

void CanvasGroupUI::Show() {
  gameObject()->SetActive(true);
  StopAllRoutines();
  engine::FadeGroup* group = CanvasGroup();
  if (group) group->BlocksPointer(true);
  const float from = group ? group->Alpha() : 1.0f;
  engine::Ref<engine::FadeGroup> target = group;
  CoroutineTemplate::LerpCoroutine(*this, fadeTime, from, 1.0f, [target](float alpha) {
    if (target) target->Alpha(alpha);
  });
}

void CanvasGroupUI::Hide() {
  StopAllRoutines();
  engine::FadeGroup* group = CanvasGroup();
  // A panel on its way out takes no more presses: what lies beneath (the next level) has them at once,
  // as it has when no panel was there.
  if (group) group->BlocksPointer(false);
  const float from = group ? group->Alpha() : 0.0f;
  engine::Ref<engine::FadeGroup> target = group;
  engine::Ref<engine::GameObject> panel = gameObject();
  CoroutineTemplate::LerpCoroutine(
      *this, fadeTime, from, 0.0f,
      [target](float alpha) {
        if (target) target->Alpha(alpha);
      },
      [panel] {
        if (panel) panel->SetActive(false);
      });
}

void CanvasGroupUI::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<CanvasGroupUI>("CanvasGroupUI").Field("fadeTime", &CanvasGroupUI::fadeTime));
}
