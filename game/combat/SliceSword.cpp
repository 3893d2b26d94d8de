#include "game/combat/SliceSword.h"

#include <cmath>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/slicer/Plane.h"
#include "engine/slicer/SliceResult.h"
#include "engine/slicer/SliceableCharacterBase.h"
#include "engine/slicer/SliceableObject.h"
#include "game/combat/LayersUtility.h"
#include "game/combat/PieceBlink.h"
#include "game/util/Taptic.h"

namespace {

// The unit vector along `v`, or zero for a vector too short (or not finite) to have a direction.
engine::Vec3 Direction(const engine::Vec3& v) {
  const float length = glm::length(v);
  if (!std::isfinite(length) || length <= 1e-12f) return engine::Vec3(0.0f);
  return v / length;
}

}  // namespace

engine::Vec3 SliceSword::MoveDirection() const { return Direction(newPos - lastPos); }

bool SliceSword::IsReady() const { return engine().Time().time - lastTime > static_cast<double>(cooldown); }

void SliceSword::Awake() {
  // The pieces of an enemy blink whoever cut them; the hook is engine-wide and installed once.
  PieceBlink::Install(engine());
}

void SliceSword::Update() {
  const engine::Vec3 current = transform().Position();
  const engine::Vec3 delta = current - newPos;
  if (glm::dot(delta, delta) < kSamePositionSqr) return;
  lastPos = newPos;
  newPos = current;
}

void SliceSword::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* other = collision.collider.Get();
  if (!other || collision.contacts.empty()) return;
  DoEffect(*other, collision.contacts[0].point);
}

void SliceSword::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* entering = other.gameObject();
  if (!entering) return;
  engine::Vec3 near = entering->transform().Position();
  if (const engine::Collider* own = collider.Get()) near = own->WorldBounds().ClosestPoint(near);
  DoEffect(other, other.WorldBounds().ClosestPoint(near));
}

int SliceSword::NextSliceId() const { return engine().GetRandom().Range(0, kSliceIdLimit); }

void SliceSword::DoEffect(engine::Collider& other, const engine::Vec3& point) {
  engine::Ref<engine::SliceableObject> object;
  engine::Ref<engine::SliceableCharacterBase> character;
  if (isPlayerSword) {
    if (engine::GameObject* target = other.gameObject()) {
      object = target->GetComponent<engine::SliceableObject>();
      character = target->GetComponent<engine::SliceableCharacterBase>();
    }
  }
  if (!object && !character) return;
  if (!IsReady()) return;
  lastTime = engine().Time().time;

  // A sword moving along its own blade (or not moving, or without a blade direction) gives a zero
  // normal: the slicer answers such a plane with "not cut".
  const engine::Vec3 blade = swordDirectionT ? swordDirectionT->transform().Forward() : engine::Vec3(0.0f);
  const engine::Vec3 normal = glm::cross(MoveDirection(), blade);

  // The completion must not reach back into the sword: a background cut may finish after it is gone.
  const engine::SliceCallback onSlice = [](const engine::SliceResult& result) { Completed(result); };
  // A synchronous first cut runs its callbacks before the second request: both go through weak
  // references.
  if (engine::SliceableObject* s = object.Get())
    s->Slice(engine::Plane::Through(normal, point), NextSliceId(), onSlice);
  if (engine::SliceableCharacterBase* s = character.Get()) {
    s->Slice(engine::Plane::Through(normal, point), NextSliceId(), onSlice);
  }
}

void SliceSword::OnSlice(const engine::SliceResult& result) { Completed(result); }

void SliceSword::Completed(const engine::SliceResult& result) {
  Taptic::Light();
  MakeDebris(result);
}

void SliceSword::MakeDebris(const engine::SliceResult& result) {
  if (engine::GameObject* positive = result.positive.Get()) MakeDebris(*positive);
  if (engine::GameObject* negative = result.negative.Get()) MakeDebris(*negative);
}

void SliceSword::MakeDebris(engine::GameObject& piece) {
  piece.engine().Destroy(piece, kPieceLifetime);
  // A character's piece is a root over its parts, which carry the volumes: the whole piece becomes
  // debris, not only its root.
  std::vector<engine::GameObject*> open{&piece};
  const int layer = LayersUtility::DestroyedPart();
  while (!open.empty()) {
    engine::GameObject* go = open.back();
    open.pop_back();
    if (layer >= 0) go->Layer(layer);
    if (go->CompareTag(LayersUtility::TAG_Unhookable)) go->Tag(LayersUtility::TAG_Untagged);
    for (engine::Transform* child : go->transform().Children()) open.push_back(&child->gameObject());
  }
}

void SliceSword::Activate() {
  if (engine::Collider* c = collider.Get()) c->Enabled(true);
}

void SliceSword::Deactivate() {
  if (engine::Collider* c = collider.Get()) c->Enabled(false);
}
