#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ComponentRegistry;
class Image;
class RectTransform;
}  // namespace engine

// A flying HUD coin: it grows to full size, turns opaque white and glides to the counter; on arrival it
// adds to the stored total (twice: once itself and once through the counter's AddCoins), fades out and
// is removed a second later.
class Coin : public engine::Component {
 public:
  // Content: flight speed in HUD units per second. A speed that is not positive arrives at once.
  float _speed = 1.0f;

  // The flight towards `target`, which is expected to share the coin's parent.
  void Move(engine::RectTransform& target);
  // The removal routine (not started): wait 1 s, then destroy the coin.
  engine::Routine Kill();

  bool Arrived() const { return _arrived; }

  void Awake() override;
  const char* TypeName() const override { return "Coin"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void Arrive();

  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Image> _image;
  bool _arrived = false;
};
