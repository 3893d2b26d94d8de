/*
 * Registers the flow components under string names, along with the members that content may fill
 * in. Each Field call ties a name to a member pointer, so a type added without one, such as GameC,
 * gets no content values through this function. Nothing is kept here: the result lives entirely in
 * the registry that is passed in.
 */
#include "game/flow/FlowComponents.h"

#include "engine/content/ComponentType.h"
#include "game/analytics/AmplitudeHelper.h"
#include "game/flow/CustomLevelsProvider.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelsController.h"
#include "game/flow/PrefabLevelsProvider.h"
#include "game/flow/SceneLevelsProvider.h"
#include "game/save/SaveLoadSystem.h"
#include "game/util/Taptic.h"

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<GameC>("GameC"));
  // Names are plain strings: renaming a member forces a change of the pointer beside it, but the
  // compiler does not check the string. The two events stay out because subscribers fill them at
  // run time.
  registry.Add(engine::ComponentType<LevelsController>("LevelsController")
                   .Field("Joystick", &LevelsController::Joystick)
                   .Field("StickBox", &LevelsController::StickBox)
                   .Field("StickBoxFinish", &LevelsController::StickBoxFinish)
                   .Field("PlayerPrefab", &LevelsController::PlayerPrefab)
                   .Field("StickPrefab", &LevelsController::StickPrefab));
  registry.Add(engine::ComponentType<SceneLevelsProvider>("SceneLevelsProvider")
                   .Field("activateNewScene", &SceneLevelsProvider::activateNewScene));
  registry.Add(engine::ComponentType<PrefabLevelsProvider>("PrefabLevelsProvider")
                   .Field("levels", &PrefabLevelsProvider::levels));
  registry.Add(engine::ComponentType<CustomLevelsProvider>("CustomLevelsProvider"));
  // The one field here that is registered with a range, 0 to 60.
  registry.Add(engine::ComponentType<SaveLoadSystem>("SaveLoadSystem")
                   .Field("saveDelay", &SaveLoadSystem::saveDelay, engine::FieldRange{0.0, 60.0}));
  registry.Add(engine::ComponentType<Taptic>("Taptic"));
  // The key and the endpoint are settings of the shipped game, never shown or logged.
  registry.Add(engine::ComponentType<AmplitudeHelper>("AmplitudeHelper")
                   .Field("apiKey", &AmplitudeHelper::apiKey)
                   .Field("serverUrl", &AmplitudeHelper::serverUrl));
}
