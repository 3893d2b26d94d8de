#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/hero/Side.h"

// A turn pad: a trigger volume that turns a hero on the "Player" layer right or left as he enters it.
class RotatePlace : public engine::Component {
 public:
  // Content.
  Side _rotateSide = Side::Right;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  const char* TypeName() const override { return "RotatePlace"; }

 private:
  std::uint32_t _playerMask = 0;
};
