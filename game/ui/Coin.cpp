/*
 * Flies a coin across the HUD and pays it in. Move starts separate scale, colour and position
 * tweens, and the end of the position tween alone calls Arrive, so the flight time decides when
 * the total changes. From there the steps are chained: Arrive fades the image, and the end of that
 * fade starts Kill. Awake has to run before Move, because the colour tween and the fade use the
 * image it caches.
 */
#include "game/ui/Coin.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/save/SLS.h"
#include "game/save/SaturatingInt.h"
#include "game/ui/CoinsForm.h"

void Coin::Awake() {
  _rectTransform = GetComponent<engine::RectTransform>();
  _image = GetComponent<engine::Image>();
}

void Coin::Move(engine::RectTransform& target) {
  engine::Transform& node = transform();
  engine::TweenLocalScale(node, engine::Vec3(1.0f), 1.0f).SetEase(engine::Ease::OutCirc);
  if (engine::Image* image = _image.Get()) {
    engine::TweenColor(
        *image, [image] { return image->Color(); }, [image](const engine::Color& c) { image->Color(c); },
        engine::Color::White(), 0.3f);
  }
  const engine::Vec3 to = target.transform().LocalPosition();
  const float distance = glm::length(to - node.LocalPosition());
  // A speed that is not a positive number would never arrive; such a coin lands at once.
  const bool usable = std::isfinite(_speed) && _speed > 0.0f && std::isfinite(distance);
  // 600 units at a speed of 300 take 2 s, while the scale and colour tweens keep their fixed
  // times.
  const float duration = usable ? distance / _speed : 0.0f;
  engine::TweenLocalPosition(node, to, duration).SetEase(engine::Ease::OutCubic).OnComplete([this] { Arrive(); });
}

void Coin::Arrive() {
  // The flag is raised before the sound and the payment, so a repeated call does neither again.
  if (_arrived) return;
  _arrived = true;
  engine().GetSystem<engine::AudioSystem>().Play("coin");
  if (SaveLoadData* data = SLS::Data()) data->Game.Coins.Value(saturating::Add(data->Game.Coins.Value(), 1));
  if (CoinsForm* form = CoinsForm::Instance()) form->AddCoins();
  engine::Image* image = _image.Get();
  // With no image there is no fade whose end could start the removal, so it starts here.
  if (!image) {
    StartRoutine(Kill());
    return;
  }
  engine::TweenAlpha(
      *image, [image] { return image->Color(); }, [image](const engine::Color& c) { image->Color(c); }, 0.0f, 0.3f)
      .OnComplete([this] { StartRoutine(Kill()); });
}

engine::Routine Coin::Kill() {
  co_await engine::WaitSeconds{1.0f};
  engine().Destroy(*gameObject());
}

void Coin::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Coin>("Coin").Field("_speed", &Coin::_speed));
}
