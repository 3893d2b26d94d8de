/*
 * Forwards a component's calls to its object and, through that, to the engine, which keeps the
 * routines, delayed calls and hook lists. Only Enabled and IsActiveAndEnabled allow for a missing
 * owner; the other calls need a component that is already attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->engine(); }

const std::vector<std::unique_ptr<Component>>& Component::Siblings() const { return gameObject_->Components(); }

void Component::Enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner only the flag is stored; Activate and SyncHookLists read it later.
  if (!gameObject_ || destroying_) return;
  if (on) {
    engine().Activate(*this);
  } else {
    engine().Deactivate(*this);
  }
  engine().SyncHookLists(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) { return engine().Routines().Start(std::move(routine), this); }

void Component::StopRoutine(RoutineHandle& handle) { engine().Routines().Stop(handle); }

void Component::StopAllRoutines() { engine().Routines().StopHost(this); }

void Component::Invoke(float seconds, std::function<void()> fn) { engine().Invoke(*this, seconds, std::move(fn)); }

void Component::CancelInvokes() { engine().CancelInvokes(*this); }

}  // namespace engine
