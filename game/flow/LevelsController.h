#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class ILevelProvider;

// Turns each level start of the session into loading that level through the provider on the same
// object, wrapping the level index around the number of levels. Also holds the templates and scene
// objects other parts take from it.
class LevelsController : public engine::Component {
 public:
  static constexpr const char* kNoProviderWarning = "Провайдер не выбран! Так это не работает";

  // Content fields.
  engine::Ref<engine::GameObject> Joystick;  // the on-screen joystick
  engine::TemplatePtr StickBox;              // weapon box
  engine::TemplatePtr StickBoxFinish;        // weapon box of the finish

  engine::Event<> OnLevelLoadingStart;  // a level load was asked for
  engine::Event<> OnLevelLoaded;        // the provider reports the level loaded

  static LevelsController* Instance() { return _instance.Get(); }

  engine::TemplatePtr PlayerPrefab;  // the hero
  engine::TemplatePtr StickPrefab;   // the weapon

  // The provider's number of levels, 0 without a provider.
  int LevelsCount() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "LevelsController"; }

 private:
  void LoadLevel(int levelNumber);
  void ProviderLoaded();
  ILevelProvider* Provider() const;

  static inline engine::InstanceSlot<LevelsController> _instance;
  ILevelProvider* levelProvider = nullptr;  // valid while providerComponent_ lives
  engine::Ref<engine::Component> providerComponent_;
  engine::Ref<engine::Component> subscribedGame_;
};
