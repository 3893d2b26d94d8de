/*
 * Moves the coin by up to two eased steps a frame: first towards the tagged object if it is in
 * range, then towards a stored world point under the HUD icon. That point is computed in Awake and
 * Update does not refresh it, so a later camera move needs another SetUICoordTo3D call. Reaching
 * the point deactivates the coin, while touching the tagged object destroys it.
 */
#include "game/ui/CoinMove.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace {

// Covers a share of the remaining gap, not a fixed length. At speed 5 a 0.1 s frame closes half of
// it; a 0.3 s frame gives 1.5, which the clamp cuts to 1 so the coin cannot overshoot.
engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float fraction) {
  return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

float SquaredDistance(const engine::Vec3& a, const engine::Vec3& b) {
  const engine::Vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

void CoinMove::Awake() {
  if (!_targetTag.empty()) _targetTransform = engine().FindWithTag(_targetTag);
  SetUICoordTo3D();
}

void CoinMove::SetUICoordTo3D() {
  _coinUITransform = engine().FindWithTag("CoinUI");
  if (!_coinUITransform) return;
  _coinPoint = _coinUITransform->transform().Position() + engine::Vec3(0.0f, 0.0f, 5.0f);
  if (engine::Camera* camera = engine::Camera::Main(engine())) _targetPosition = camera->ScreenToWorldPoint(_coinPoint);
}

void CoinMove::Update() {
  engine::GameObject* target = _targetTransform.Get();
  // Without a tagged object the coin stands still, as the drift to the HUD point is skipped too.
  if (!target) return;
  engine::Transform& node = transform();
  const float dt = engine().Time().deltaTime();
  const engine::Vec3 targetAt = target->transform().Position();
  if (SquaredDistance(node.Position(), targetAt) < _distance * _distance) {
    node.Position(MoveTowards(node.Position(), targetAt, dt * _moveSpeed));
  }
  node.Position(MoveTowards(node.Position(), _targetPosition, dt * 5.0f));
  if (SquaredDistance(node.Position(), _targetPosition) < _distance * _distance) gameObject()->SetActive(false);
}

void CoinMove::OnTriggerEnter(engine::Collider& other) {
  if (_targetTag.empty()) return;
  if (other.gameObject() && other.gameObject()->CompareTag(_targetTag)) engine().Destroy(*gameObject());
}

void CoinMove::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<CoinMove>("CoinMove")
                   .Field("_distance", &CoinMove::_distance)
                   .Field("_moveSpeed", &CoinMove::_moveSpeed)
                   .Field("_targetTag", &CoinMove::_targetTag));
}
