/*
 * Binds a routine factory to a host component: Start has the host run a fresh sequence from the
 * factory and keeps the handle that Stop uses.
 */
#include "game/util/CoroutineItem.h"

#include "engine/core/Log.h"

CoroutineItem::CoroutineItem(engine::Component& host, Routine routine, bool start)
    : host_(&host), routine_(std::move(routine)) {
  // Qualified, since a virtual call here could not reach a derived class's Start anyway.
  if (start) CoroutineItem::Start();
}

CoroutineItem::CoroutineItem(const CoroutineItem& other) : host_(other.host_), routine_(other.routine_) {}

void CoroutineItem::Start() {
  engine::Component* host = host_.Get();
  if (!host || !routine_) {
    engine::Log::Warning(host ? "cannot start a routine without steps" : "cannot start a routine: its host is gone");
    return;
  }
  coroutine_ = host->StartRoutine(routine_());
}

void CoroutineItem::Stop() { coroutine_.Stop(); }
