/*
 * Divides a character between two new root objects, splitting the colliders that the plane
 * crosses. Construction records part centres and collider shapes, Compute stores a side for each
 * part and a split for each volume, and Apply turns those stored answers into scene changes.
 * Compute must come before Apply: until then every part counts as positive and no split counts as
 * a cut, so Apply changes nothing. Objects may disappear between the steps, so Apply checks them
 * again before use.
 */
#include "engine/slicer/FastCharacterComponentManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/slicer/SlicePieces.h"

namespace engine {

FastCharacterComponentManager::FastCharacterComponentManager(GameObject& root, const Plane& plane,
                                                             std::span<const Ref<Collider>> volumes)
    : plane_(plane) {
  std::vector<Collider*> live;
  for (const auto& v : volumes) {
    if (v) live.push_back(v.Get());
  }
  Capture(root, std::move(live));
}

// The pointers may be null, but the others must still point to colliders that can be asked whether
// they are destroyed.
FastCharacterComponentManager::FastCharacterComponentManager(GameObject& root, const Plane& plane,
                                                             std::span<Collider* const> volumes)
    : plane_(plane) {
  std::vector<Collider*> live;
  for (auto* v : volumes) {
    if (v && !v->IsDestroyed()) live.push_back(v);
  }
  Capture(root, std::move(live));
}

void FastCharacterComponentManager::Capture(GameObject& root, std::vector<Collider*> volumes) {
  root_ = &root;
  // A ragdoll is cut as its limbs: they take over first, where the animation had them, and the
  // volumes of the body that carried the living character are not a part of it.
  const GameObject* carrier = nullptr;
  if (Ragdoll* ragdoll = root.GetComponent<Ragdoll>()) {
    ragdoll->TakeOver();
    if (const Rigidbody* body = ragdoll->Carrier()) carrier = body->gameObject();
  }
  // The walk starts at the children, so the root itself is never a part and is not moved under a
  // piece root. It runs after the ragdoll has taken over, so the centres are read from the limbs
  // as they are then.
  for (Transform* child : root.transform().Children()) CollectParts(child->gameObject(), true);
  // Each volume once, in the order given: the pieces come out in the same order on every run.
  std::vector<Collider*> seen;
  for (Collider* c : volumes) {
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
    seen.push_back(c);
    // Only volumes of this character are cut.
    if (!c->gameObject() || !(c->gameObject() == &root || c->transform().IsChildOf(root.transform()))) continue;
    if (carrier && c->gameObject() == carrier) continue;
    // The shape is taken here so that Compute can work without reading the collider. The split and
    // the volume stay at their defaults until then.
    volumes_.push_back(Volume{c, VolumeShape::Of(*c), {}, 0.0f});
  }
}

// Records parents before their descendants. A nested collider or body becomes a part of its own
// and may land on the other side from its parent. A destroyed node ends the walk for everything
// below it.
void FastCharacterComponentManager::CollectParts(GameObject& node, bool isChildOfRoot) {
  if (node.IsDestroyed()) return;
  auto* collider = node.GetComponent<Collider>();
  if (isChildOfRoot || collider || node.GetComponent<Rigidbody>()) {
    Part part;
    part.object = &node;
    part.centre = collider ? collider->WorldBounds().Center() : node.transform().Position();
    parts_.push_back(part);
  }
  for (Transform* child : node.transform().Children()) CollectParts(child->gameObject(), false);
}

void FastCharacterComponentManager::Compute() {
  // A centre exactly on the plane counts as positive.
  for (auto& part : parts_) part.positive = plane_.SignedDistance(part.centre) >= 0.0f;
  for (auto& v : volumes_) {
    const ConvexMesh world = v.shape.WorldMesh();
    // The whole volume is kept as the divisor for each half's share of mass: a half of 0.3 out of
    // 1.2 gets a quarter.
    v.volume = world.Volume();
    v.split = ConvexSplit::Split(world, plane_);
  }
}

SliceResult FastCharacterComponentManager::Apply() {
  GameObject* root = root_.Get();
  if (!root || root->IsDestroyed() || !plane_.IsValid()) return {};

  bool anyPositive = false;
  bool anyNegative = false;
  for (const auto& part : parts_) {
    if (!part.object || part.object->IsDestroyed()) continue;
    anyPositive = anyPositive || part.positive;
    anyNegative = anyNegative || !part.positive;
  }
  bool anyCrossed = false;
  for (const auto& v : volumes_) {
    if (v.collider && v.split.IsCut()) anyCrossed = true;
  }
  // One crossed volume is enough even when all parts lie on one side, because its halves supply
  // something for both. Without one, living parts are needed on each side. Leaving here happens
  // before any object is created or moved.
  if (!anyCrossed && !(anyPositive && anyNegative)) return {};

  Engine& engine = root->engine();
  // The new root takes the old one's position and rotation but not its scale.
  auto makeRoot = [&](const char* suffix) -> GameObject& {
    GameObject& r = engine.CreateObject(root->Name() + suffix);
    r.Layer(root->Layer());
    r.Tag(root->Tag());
    if (root->Scene().IsValid() && !(root->Scene() == r.Scene())) engine.Scenes().MoveToScene(r, root->Scene());
    r.transform().SetPositionAndRotation(root->transform().Position(), root->transform().Rotation());
    return r;
  };
  GameObject& positiveRoot = makeRoot("_Positive");
  GameObject& negativeRoot = makeRoot("_Negative");

  for (const auto& part : parts_) {
    GameObject* go = part.object.Get();
    if (!go || go->IsDestroyed()) continue;
    // Nested parts are also attached directly to a piece root, which lets a child leave a parent
    // that went to the other side.
    go->transform().SetParent(&(part.positive ? positiveRoot : negativeRoot).transform(), true);
  }

  // Joints that held parts now on different sides let go.
  auto rootOf = [&](const GameObject& go) -> const GameObject* {
    // Climbs the new hierarchy, so all parts must have been moved before this is used. It gives
    // null for an object under neither root, so a joint from a part to a body outside the
    // character is destroyed too.
    for (const Transform* t = &go.transform(); t; t = t->Parent()) {
      if (&t->gameObject() == &positiveRoot || &t->gameObject() == &negativeRoot) return &t->gameObject();
    }
    return nullptr;
  };
  for (const auto& part : parts_) {
    GameObject* go = part.object.Get();
    if (!go || go->IsDestroyed()) continue;
    for (Joint* joint : go->GetComponents<Joint>()) {
      const Rigidbody* other = joint->ConnectedBody();
      if (other && other->gameObject() && rootOf(*other->gameObject()) != rootOf(*go)) engine.Destroy(*joint);
    }
  }

  for (auto& v : volumes_) {
    Collider* collider = v.collider.Get();
    if (!collider || collider->IsDestroyed() || !v.split.IsCut()) continue;
    GameObject& owner = *collider->gameObject();
    const Rigidbody* body = collider->AttachedRigidbody();
    // The body is looked up before anything on the owner is destroyed, since both halves take
    // their mass share and motion from it.
    if (!body) body = owner.GetComponent<Rigidbody>();
    SlicePieces::Make(owner, v.split.positive, owner.Name() + "_Positive", body, v.volume, &positiveRoot.transform());
    SlicePieces::Make(owner, v.split.negative, owner.Name() + "_Negative", body, v.volume, &negativeRoot.transform());
    engine.Destroy(*collider);
    // The collider just cut is excluded by pointer, earlier ones by their destroyed flag. With two
    // crossed volumes on one owner, the first pass still finds the second and leaves the body and
    // renderers alone.
    const bool otherVolume = std::any_of(owner.Components().begin(), owner.Components().end(), [&](const auto& c) {
      return c.get() != collider && !c->IsDestroyed() && dynamic_cast<const Collider*>(c.get());
    });
    if (!otherVolume) {
      // Its look goes with its volume: the two halves draw as the pieces they are.
      for (Renderer* look : owner.GetComponents<Renderer>()) look->Enabled(false);
      if (auto* ownBody = owner.GetComponent<Rigidbody>()) {
        engine.Destroy(*ownBody);
        // A joint of a body that is gone holds nothing; joints of other parts on it let go by themselves.
        for (Joint* joint : owner.GetComponents<Joint>()) engine.Destroy(*joint);
      }
    }
  }

  for (const auto& part : parts_) {
    GameObject* go = part.object.Get();
    if (!go || go->IsDestroyed()) continue;
    const bool hasVolume = std::any_of(go->Components().begin(), go->Components().end(), [](const auto& c) {
      return !c->IsDestroyed() && dynamic_cast<const Collider*>(c.get());
    });
    // This runs after the splitting pass, so a part left with neither collider nor body is not
    // given a new body.
    if (hasVolume || go->GetComponent<Rigidbody>()) SlicePieces::MakeRagdollPart(*go);
  }

  // The root goes last because a volume may sit on the root itself, and making its halves reads
  // the owner's layer, tag and rotation.
  engine.Destroy(*root);

  SliceResult result;
  result.cut = true;
  result.original = root;
  // Halves are children of the piece roots as well, so a side with no parts but one half still
  // counts as filled.
  if (positiveRoot.transform().ChildCount() > 0) {
    result.positive = &positiveRoot;
  } else {
    engine.Destroy(positiveRoot);
  }
  if (negativeRoot.transform().ChildCount() > 0) {
    result.negative = &negativeRoot;
  } else {
    engine.Destroy(negativeRoot);
  }
  return result;
}

}  // namespace engine
