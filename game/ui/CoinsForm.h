#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

namespace engine {
class ComponentRegistry;
class Label;
class RectTransform;
}  // namespace engine

// The coin counter of the HUD. A kill bursts two to four coins over the dead enemy that fly into the
// counter; each arrival adds to the stored coin total and punches the counter icon. The label follows
// every change of the stored total.
class CoinsForm : public engine::Component {
 public:
  // The first live form, or nullptr.
  static CoinsForm* Instance() { return _instance.Get(); }

  // Content.
  engine::Ref<engine::Label> coinsCount;
  engine::TemplatePtr _coinPrefab;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::GameObject> _coinSprite;
  float _scaleCoin = 1.3f;

  // A burst of 2, 3 or 4 coins from the world position `pos` raised by `offset`.
  void SpawnCoins(engine::Vec3 pos, float offset);
  // The burst routine (not started): wait 0.1 s, then one coin every 0.018 s.
  engine::Routine SpawningCoins(engine::Vec3 pos, int coins, float offset);
  // One coin into the stored total, with the icon punch.
  void AddCoins();
  // The label shows `count`.
  void SetConsCount(int count);
  // The label shows the stored total.
  void Show();
  // Set-up on the session's initialisation.
  void Init();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "CoinsForm"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  bool _coinsSubscribed = false;

  static inline engine::InstanceSlot<CoinsForm> _instance;
};
