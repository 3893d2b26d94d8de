/*
 * Once activated, copies the world positions of hand and target into the two ends of the line each
 * frame.
 */
#include "game/hero/ForceLineController.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

void ForceLineController::ActivateLine(engine::Transform* target) {
  _target = target ? &target->gameObject() : nullptr;
  _isDrawingAvialable = true;
  // Update writes points 0 and 1, so the line gets both before the next frame draws.
  if (engine::LineRenderer* line = _lineRenderer.Get()) line->PositionCount(2);
}

void ForceLineController::Update() {
  if (!_isDrawingAvialable) return;
  engine::LineRenderer* line = _lineRenderer.Get();
  engine::GameObject* hand = _handTransfrom.Get();
  engine::GameObject* target = _target.Get();
  if (!line || !hand || !target) return;
  line->SetPosition(0, hand->transform().Position());
  line->SetPosition(1, target->transform().Position());
}
