/*
 * Plays an enemy's death feedback; the haptic tap and the scale punch do not depend on each other,
 * so content can switch off either one.
 */
#include "game/combat/FeedbackPlayer.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/util/Taptic.h"

void FeedbackPlayer::PlayFeedbacks() {
  _played = true;
  if (_haptic) Taptic::Heavy();
  engine::GameObject* target = _target ? _target.Get() : gameObject();
  // A duration of 0 means no punch, so a tween of zero length is not started.
  if (_duration > 0.0f && target) engine::PunchLocalScale(target->transform(), _punchScale, _duration);
}

void FeedbackPlayer::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<FeedbackPlayer>("FeedbackPlayer")
                   .Field("_target", &FeedbackPlayer::_target)
                   .Field("_punchScale", &FeedbackPlayer::_punchScale)
                   .Field("_duration", &FeedbackPlayer::_duration, engine::FieldRange{0.0, 10.0})
                   .Field("_haptic", &FeedbackPlayer::_haptic));
}
