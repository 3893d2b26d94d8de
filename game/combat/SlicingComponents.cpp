/*
 * Tells the content system the names under which scene data can set the slicing components.
 * Content can point at objects but not at collision volumes, so volume fields go through a getter
 * and setter pair: reading content turns an object into its first volume, and writing turns a
 * volume back into its owner. Fields that already hold an object or a plain value are bound
 * directly.
 */
#include "game/combat/SlicingComponents.h"

#include <functional>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/slicer/SliceableCharacter.h"
#include "engine/slicer/SliceableObject.h"
#include "game/combat/SliceSword.h"
#include "game/combat/SlicingObject.h"

namespace {

using ObjectRef = engine::Ref<engine::GameObject>;
using ColliderRef = engine::Ref<engine::Collider>;

// Content names a collision volume by the path of the object that carries it (its first volume is
// taken), as it names any component; the volume base itself is not a type content can name.
ColliderRef FirstVolume(const ObjectRef& object) {
  engine::GameObject* go = object.Get();
  return go ? ColliderRef(go->GetComponent<engine::Collider>()) : ColliderRef();
}

// The reverse of FirstVolume, though not exact: a reference to an object's second volume is
// written as that object and reads back as its first.
ObjectRef OwnerOf(const ColliderRef& volume) {
  const engine::Collider* c = volume.Get();
  return c ? ObjectRef(c->gameObject()) : ObjectRef();
}

// Keeps length and order: three objects of which the second has no volume give three entries, the
// second one empty.
std::vector<ColliderRef> FirstVolumes(const std::vector<ObjectRef>& objects) {
  std::vector<ColliderRef> out;
  out.reserve(objects.size());
  for (const ObjectRef& o : objects) out.push_back(FirstVolume(o));
  return out;
}

std::vector<ObjectRef> OwnersOf(const std::vector<ColliderRef>& volumes) {
  std::vector<ObjectRef> out;
  out.reserve(volumes.size());
  for (const ColliderRef& v : volumes) out.push_back(OwnerOf(v));
  return out;
}

}  // namespace

// The strings are the keys content uses, so renaming one here breaks content that still has the
// old name.
void RegisterSlicingComponents(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<SliceSword>("SliceSword")
                   .Field("isPlayerSword", &SliceSword::isPlayerSword)
                   .Field("swordDirectionT", &SliceSword::swordDirectionT)
                   .Property<ObjectRef>(
                       "collider", [](const SliceSword& s) { return OwnerOf(s.collider); },
                       [](SliceSword& s, const ObjectRef& o) { s.collider = FirstVolume(o); })
                   .Field("cooldown", &SliceSword::cooldown, engine::FieldRange{0.0, 3600.0}));

  registry.Add(
      engine::ComponentType<SlicingObject>("SlicingObject")
          .Property<std::vector<ObjectRef>>(
              "_colliderWhereSliced", [](const SlicingObject& s) { return OwnersOf(s._colliderWhereSliced); },
              [](SlicingObject& s, const std::vector<ObjectRef>& o) { s._colliderWhereSliced = FirstVolumes(o); })
          .Field("_rootObject", &SlicingObject::_rootObject));

  registry.Add(engine::ComponentType<engine::SliceableObject>("SliceableObject"));
  // The volumes are reached through the component's own accessors here, not by assigning a public
  // member as for SlicingObject.
  registry.Add(
      engine::ComponentType<engine::SliceableCharacter>("SliceableCharacter")
          .Property<std::vector<ObjectRef>>(
              "volumes", [](const engine::SliceableCharacter& s) { return OwnersOf(s.Volumes()); },
              [](engine::SliceableCharacter& s, const std::vector<ObjectRef>& o) { s.Volumes(FirstVolumes(o)); }));
}
