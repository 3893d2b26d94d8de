/*
 * Connects one hint item to the game's level and drag events. Start subscribes and OnDestroy
 * unsubscribes the same handlers; a level start may play the item, and a drag, a level end or the
 * next level start puts it away through HideItem. `_showing` ties these together, so a hide
 * without a shown hint does nothing.
 */
#include "game/ui/TutorialStarter.h"

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameC.h"
#include "game/hero/InputSystem.h"
#include "game/save/SLS.h"
#include "game/ui/TutorialItem.h"
#include "game/util/Extensions.h"

void TutorialStarter::Start() {
  if (GameC* game = GameC::Instance()) {
    game->OnLevelStart.Add(this, &TutorialStarter::OnLevelStart);
    game->OnLevelEnd.Add(this, &TutorialStarter::OnLevelEnd);
  }
  if (InputSystem* input = InputSystem::Instance()) input->OnDragAction.Add(this, &TutorialStarter::OnDrag);
}

void TutorialStarter::OnDestroy() {
  if (GameC* game = GameC::Instance()) {
    game->OnLevelStart.Remove(this, &TutorialStarter::OnLevelStart);
    game->OnLevelEnd.Remove(this, &TutorialStarter::OnLevelEnd);
  }
  if (InputSystem* input = InputSystem::Instance()) input->OnDragAction.Remove(this, &TutorialStarter::OnDrag);
}

void TutorialStarter::OnLevelStart(int levelNumber) {
  // Runs before the checks, so a hint still showing goes away even when this level does not
  // qualify.
  HideItem();
  const SaveLoadData* data = SLS::Data();
  // Without save data the profile cannot be judged, so the hint stays hidden.
  if (levelNumber != levelIndex || !data || !data->TutorialData.Passed.Value().empty() || !item) return;
  item->Play();
  _showing = true;
}

void TutorialStarter::OnLevelEnd(bool) { HideItem(); }

void TutorialStarter::OnDrag(engine::Vec2) { HideItem(); }

void TutorialStarter::HideItem() {
  if (!_showing) return;
  _showing = false;
  if (item) Extensions::SetInactive(*item->gameObject());
}

void TutorialStarter::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<TutorialStarter>("TutorialStarter")
                   .Field("item", &TutorialStarter::item)
                   .Field("levelIndex", &TutorialStarter::levelIndex));
}
