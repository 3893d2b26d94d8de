/*
 * Recycles template instances through a flat list of entries, searched linearly. Spawn takes a
 * free entry of the same template or instantiates a new one; Despawn either hands the entry back
 * at once or stamps a due time that EndOfFrame acts on. pending_ counts the entries with such a
 * stamp, so each change of despawnPending must keep it in step.
 */
#include "engine/render/EffectPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

EffectPool::EffectPool(Engine& engine) : engine_(engine) { entries_.reserve(64); }

EffectPool::Entry* EffectPool::Find(const GameObject& instance) {
  for (Entry& e : entries_) {
    if (e.object.Get() == &instance) return &e;
  }
  return nullptr;
}

GameObject& EffectPool::Spawn(const Template& tmpl, const Vec3& position, const Quat& rotation) {
  for (Entry& e : entries_) {
    if (e.inUse || e.tmpl != &tmpl) continue;
    GameObject* go = e.object.Get();
    if (!go || go->IsDestroyed()) continue;
    // Marked before activation, so a Spawn made from a component's OnEnable cannot take this entry
    // again.
    e.inUse = true;
    e.despawnPending = false;
    go->transform().SetParent(nullptr, true);
    go->transform().SetPositionAndRotation(position, rotation);
    go->SetActive(true);
    return *go;
  }
  // Dead entries are swept only when the list is about to grow, which bounds them without a cost
  // on reuse.
  DropDead();
  GameObject& made = engine_.Instantiate(tmpl, position, rotation, nullptr);
  entries_.push_back(Entry{&tmpl, Ref<GameObject>(made), true, false, 0.0});
  return made;
}

void EffectPool::Prewarm(const Template& tmpl, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& made = engine_.Instantiate(tmpl, nullptr);
    made.SetActive(false);
    entries_.push_back(Entry{&tmpl, Ref<GameObject>(made), false, false, 0.0});
  }
}

bool EffectPool::Despawn(GameObject& instance, float delay) {
  Entry* e = Find(instance);
  if (!e || !e->inUse) return false;
  if (std::isfinite(delay) && delay > 0.0f) {
    // A repeated delayed call moves the due time but is counted once. At time 10 a delay of 0.5
    // sets 10.5; the instance stays in use until then.
    if (!e->despawnPending) ++pending_;
    e->despawnPending = true;
    e->despawnAt = engine_.Time().time + delay;
    return true;
  }
  HandBack(*e);
  return true;
}

void EffectPool::HandBack(Entry& e) {
  if (e.despawnPending) --pending_;
  e.despawnPending = false;
  e.inUse = false;
  if (GameObject* go = e.object.Get()) go->SetActive(false);
}

void EffectPool::EndOfFrame() {
  if (pending_ == 0) return;
  // The small slack lets a due time that rounding put just above the current time count as
  // reached.
  const double now = engine_.Time().time + 1e-9;
  for (Entry& e : entries_) {
    if (e.despawnPending && e.despawnAt <= now) HandBack(e);
  }
}

void EffectPool::DropDead() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [this](const Entry& e) {
                                  if (e.object) return false;
                                  // A delayed despawn dies with its object; without this the count
                                  // would stay above zero and EndOfFrame would scan every frame.
                                  if (e.despawnPending) --pending_;
                                  return true;
                                }),
                 entries_.end());
}

int EffectPool::PooledCount(const Template& tmpl) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.tmpl == &tmpl && !e.inUse && e.object && !e.object->IsDestroyed();
  }));
}

int EffectPool::SpawnedCount(const Template& tmpl) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.tmpl == &tmpl && e.inUse && e.object && !e.object->IsDestroyed();
  }));
}

}  // namespace engine
