#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Which part of an image shows when it is filled to less than 1.
enum class FillDirection : std::int32_t {
  LeftToRight = 0,
  RightToLeft = 1,
  BottomToTop = 2,
  TopToBottom = 3,
  Radial = 4,  // clockwise from the top
};

// A sprite drawn in its rectangle, tinted by its colour, optionally filled only in part.
class Image : public Graphic {
 public:
  const std::string& Sprite() const { return sprite_; }
  void Sprite(std::string name) { sprite_ = std::move(name); }
  float FillAmount() const { return fillAmount_; }
  void FillAmount(float amount);  // clamped to [0, 1]; not-a-number reads as 0
  engine::FillDirection FillDirection() const { return fillDirection_; }
  void FillDirection(engine::FillDirection d) { fillDirection_ = d; }

  const char* TypeName() const override { return "Image"; }

 private:
  std::string sprite_;
  float fillAmount_ = 1.0f;
  engine::FillDirection fillDirection_ = engine::FillDirection::LeftToRight;
};

}  // namespace engine
