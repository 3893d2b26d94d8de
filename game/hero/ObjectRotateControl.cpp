/*
 * Builds the rotation sequence in Awake and kills it in OnDestroy, so it stops driving the
 * transform of a destroyed object.
 */
#include "game/hero/ObjectRotateControl.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

void ObjectRotateControl::Awake() {
  _rotateSequence = engine::CreateSequence(engine());
  _rotateSequence.Append(
      engine::TweenRelativeRotation(transform(), _rotateValue, _rotateSpeed).SetEase(_rotateEaseType));
  if (_isLoop) _rotateSequence.SetLoops(-1, engine::LoopType::Restart);
}

void ObjectRotateControl::OnDestroy() { _rotateSequence.Kill(); }
