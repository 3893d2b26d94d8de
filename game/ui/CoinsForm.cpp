/*
 * Keeps the counter label equal to the stored total and launches coin bursts. Start waits for the
 * session's initialisation and Init subscribes to the total, so AddCoins only has to write the
 * value and the change event updates the label. Coins spawned by SpawningCoins fly to
 * _rectTransform and come back through Instance to call AddCoins when they land.
 */
#include "game/ui/CoinsForm.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameC.h"
#include "game/save/SLS.h"
#include "game/save/SaturatingInt.h"
#include "game/ui/Coin.h"

void CoinsForm::Awake() { _instance.Claim(this); }

void CoinsForm::Start() {
  if (GameC* game = GameC::Instance()) game->OnInitComplite.Add(this, &CoinsForm::Init);
}

void CoinsForm::OnDestroy() {
  if (GameC* game = GameC::Instance()) game->OnInitComplite.Remove(this, &CoinsForm::Init);
  // Init may never have found a save document, so the flag tells whether there is a subscription
  // to undo.
  if (_coinsSubscribed) {
    if (SaveLoadData* data = SLS::Data()) data->Game.Coins.OnValueChanged.Remove(this, &CoinsForm::SetConsCount);
  }
}

void CoinsForm::Init() {
  SaveLoadData* data = SLS::Data();
  if (!data) return;
  // A second initialisation must not subscribe twice, but it still refreshes the label below.
  if (!_coinsSubscribed) {
    data->Game.Coins.OnValueChanged.Add(this, &CoinsForm::SetConsCount);
    _coinsSubscribed = true;
  }
  SetConsCount(data->Game.Coins.Value());
}

void CoinsForm::SetConsCount(int count) {
  if (coinsCount) coinsCount->Text(std::to_string(count));
}

void CoinsForm::Show() {
  if (SaveLoadData* data = SLS::Data()) SetConsCount(data->Game.Coins.Value());
}

void CoinsForm::SpawnCoins(engine::Vec3 pos, float offset) {
  // The upper bound is excluded, so this draws 2, 3 or 4.
  const int coins = engine().GetRandom().Range(2, 5);
  StartRoutine(SpawningCoins(pos, coins, offset));
}

engine::Routine CoinsForm::SpawningCoins(engine::Vec3 pos, int coins, float offset) {
  co_await engine::WaitSeconds{0.1f};
  const engine::Vec3 origin = pos + engine::Vec3(0.0f, offset, 0.0f);
  for (int i = 0; i < coins; ++i) {
    if (!_coinPrefab) co_return;
    engine::GameObject& coin = engine().Instantiate(*_coinPrefab, &transform());
    if (engine::Camera* camera = engine::Camera::Main(engine())) {
      engine::Random& random = engine().GetRandom();
      const float rx = random.Range(-1.0f, 1.0f);
      const float ry = random.Range(-1.0f, 1.0f);
      const float rz = random.Range(-1.0f, 1.0f);
      // The coin sits under this form, so the world point is converted to screen coordinates, then
      // shifted by up to 1 unit per axis to keep the coins from overlapping exactly.
      coin.transform().Position(camera->WorldToScreenPoint(origin) + engine::Vec3(rx, ry, rz));
    }
    if (Coin* flying = coin.GetComponent<Coin>(); flying && _rectTransform) flying->Move(*_rectTransform);
    // Three coins appear about 0.1, 0.118 and 0.136 s after the call, each wait stretching to the
    // next frame.
    co_await engine::WaitSeconds{0.018f};
  }
}

void CoinsForm::AddCoins() {
  if (SaveLoadData* data = SLS::Data()) data->Game.Coins.Value(saturating::Add(data->Game.Coins.Value(), 1));
  engine::GameObject* icon = _coinSprite.Get();
  if (!icon) return;
  engine::Transform& node = icon->transform();
  // Coins land faster than a punch ends, so the old tween is stopped and the scale reset;
  // otherwise the next punch would start from an enlarged icon and return to that size.
  engine::KillTweens(node);
  node.LocalScale(engine::Vec3(1.0f));
  // Two yoyo loops go up for 0.05 s and back down for 0.05 s, ending at scale 1.
  engine::TweenLocalScale(node, _scaleCoin, 0.05f).SetLoops(2, engine::LoopType::Yoyo);
}

void CoinsForm::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<CoinsForm>("CoinsForm")
                   .Field("coinsCount", &CoinsForm::coinsCount)
                   .Field("_coinPrefab", &CoinsForm::_coinPrefab)
                   .Field("_rectTransform", &CoinsForm::_rectTransform)
                   .Field("_coinSprite", &CoinsForm::_coinSprite)
                   .Field("_scaleCoin", &CoinsForm::_scaleCoin));
}
