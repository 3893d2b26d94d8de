/*
 * Stores one world point at press and one at release, then compares them to name a swipe. Both
 * points need the camera found in Start, while drag movement goes straight to its listeners.
 */
#include "game/hero/InputSystem.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "engine/ui/PointerEventData.h"

void InputSystem::Awake() { _instance.Claim(this); }

void InputSystem::Start() { _mainCamera = engine::Camera::Main(engine()); }

void InputSystem::OnPointerDown(const engine::PointerEventData&) {
  OnTouch.Invoke();
  GetSwipePoints(_startTouchPosition);
}

void InputSystem::OnPointerUp(const engine::PointerEventData&) {
  OnRelease.Invoke();
  GetSwipePoints(_endTouchPosition);
  Swipe();
}

void InputSystem::OnDrag(const engine::PointerEventData& eventData) { OnDragAction.Invoke(eventData.delta); }

void InputSystem::GetSwipePoints(engine::Vec3& point) {
  engine::Camera* camera = _mainCamera.Get();
  // If no camera was found, both points stay at zero and Swipe raises nothing.
  if (!camera) return;
  const engine::Vec2 screen = engine().GetSystem<engine::InputState>().PointerPosition();
  point = camera->ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, camera->NearClipPlane()));
}

// The longer axis picks the direction and its sign the side: a move of (0.3, -0.1) has ax > ay and
// dx > 0, giving Right.
void InputSystem::Swipe() {
  const float dx = _endTouchPosition.x - _startTouchPosition.x;
  const float dy = _endTouchPosition.y - _startTouchPosition.y;
  const float ax = std::abs(dx);
  const float ay = std::abs(dy);
  if (dx > 0.0f && ax > ay) {
    OnSwipe.Invoke(SwipeDirection::Right);
  } else if (dx < 0.0f && ax > ay) {
    OnSwipe.Invoke(SwipeDirection::Left);
  } else if (dy > 0.0f && ax < ay) {
    OnSwipe.Invoke(SwipeDirection::Up);
  } else if (dy < 0.0f && ax < ay) {
    OnSwipe.Invoke(SwipeDirection::Down);
  }
}
