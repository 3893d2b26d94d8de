/*
 * Passes a tween's steps on to its driver, easing the progress first; Apply also gets the plain
 * progress, which PunchDriver uses instead of the eased one.
 */
#include "engine/tween/PropertyTween.h"

namespace engine {

PropertyTween::PropertyTween(std::unique_ptr<TweenDriver> driver, float duration)
    : Tween(duration), driver_(std::move(driver)) {}

void PropertyTween::Begin() {
  if (driver_) driver_->Begin();
}

void PropertyTween::Render(float progress) {
  if (driver_) driver_->Apply(Evaluate(GetEase(), progress), progress);
}

void PropertyTween::Rebase(float progress) {
  if (driver_) driver_->Rebase(Evaluate(GetEase(), progress));
}

}  // namespace engine
