/*
 * Runs coroutines by polling. Start adopts a routine into a shared state and resumes it up to its
 * first wait; each wait type below notes in that state what the routine waits for, reaching it
 * through the coroutine's promise. Tick then asks Ready about the listed states and resumes those
 * whose wait is over. Ending a routine goes through Finish, which destroys the coroutine frame and
 * marks the state done, while the entry stays listed until the outermost Tick removes it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Needs an adopted routine: the promise's state pointer is null until Adopt sets it.
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

// The clock of the engine that runs the routine.
const Clock& ClockOf(const RoutineState& s) { return s.scheduler->GetEngine().Time(); }
}  // namespace

// The exception ends here, so resume() returns normally and the routine is at its end. A routine
// that was not adopted yet has no state, hence the fallback logger.
void Routine::promise_type::unhandled_exception() {
  // Reported to the engine that runs the routine.
  Logger& logger = state ? state->scheduler->GetEngine().GetLogger() : *CurrentLogger();
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    logger.Write(LogLevel::Error, std::string("routine failed: ") + e.what());
  } catch (...) {
    logger.Write(LogLevel::Error, "routine failed with an unknown exception");
  }
}

// --- waits -------------------------------------------------------------------------------------

void NextFrame::await_suspend(Routine::Handle h) {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::Frame;
  // Ready wants a greater frame count: a wait begun in frame 10 ends in frame 11, even if another
  // pass runs in frame 10.
  s.waitFrame = ClockOf(s).frameCount;
}

void WaitSeconds::await_suspend(Routine::Handle h) {
  RoutineState& s = StateOf(h);
  const Clock& clock = ClockOf(s);
  s.wait = RoutineWait::Seconds;
  // Kept beside the wake time so that a wait of zero seconds still lasts until the next frame.
  s.waitFrame = clock.frameCount;
  s.wakeTime = clock.time + static_cast<double>(seconds);
}

// Suspends just to get at the handle, and through it the scheduler; returning false resumes the
// routine without a pass.
bool ThisEngine::await_suspend(Routine::Handle h) {
  engine = &StateOf(h).scheduler->GetEngine();
  return false;  // goes on at once
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::Until;
  // Ready calls this on later passes; no frame is noted, so a later pass in the same frame may
  // already end the wait.
  s.until = predicate;
}

void AsyncAwaiter::await_suspend(Routine::Handle h) {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::Async;
  s.op = op.State();
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) s->scheduler->Stop(*this);
}

// A target whose state is gone counts as finished, so the waiter goes on without suspending.
bool RoutineHandle::Awaiter::await_ready() const {
  auto s = target.lock();
  return !s || s->done;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
  RoutineState& s = StateOf(h);
  s.wait = RoutineWait::Routine;
  s.other = target;
}

bool Routine::ChildAwaiter::await_ready() { return !child; }

void Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineState& p = StateOf(parent);
  RoutineScheduler& sched = *p.scheduler;
  // The child takes over the parent's host and tag, so StopHost and StopTag reach both.
  auto childState = sched.Adopt(child, p.hostPtr, p.tag);
  // The adopted state now holds the handle and Finish destroys the frame, so the awaiter lets go
  // of it.
  child = {};
  p.wait = RoutineWait::Routine;
  p.other = childState;
  // The child runs up to its first wait inside the parent's suspension. It is listed after its
  // parent, so a parent waiting on a child that ends in one pass resumes in the next.
  sched.Resume(*childState);
}

// --- scheduler ---------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : routines_) {
    if (!s->done) {
      // Marked first, so a local's destructor that calls Stop on this routine finds it already
      // ended.
      s->done = true;
      if (s->handle) s->handle.destroy();
      s->handle = {};
    }
  }
}

std::shared_ptr<RoutineState> RoutineScheduler::Adopt(Routine::Handle h, const Component* host, std::string tag) {
  ENGINE_ASSERT(h.promise().state == nullptr, "a routine adopted by a second scheduler");
  ENGINE_ASSERT(!host || !host->gameObject() || &host->engine() == engine_,
                "a routine hosted by a component of another engine");
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->scheduler = this;
  if (host) {
    // The life token tells whether the component still exists; the raw pointer beside it can't.
    s->host = host->Life();
    s->hostPtr = host;
  }
  s->tag = std::move(tag);
  h.promise().state = s.get();
  // States live on the heap, so references to them survive the growth of this vector.
  routines_.push_back(s);
  return s;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* host, std::string tag) {
  if (!routine.Valid()) return RoutineHandle();
  if (host && (host->IsDestroyed() || !host->gameObject() || !host->gameObject()->ActiveInHierarchy())) {
    engine_->GetLogger().Write(LogLevel::Warning, "cannot start a routine: its host is inactive or destroyed", host);
    return RoutineHandle();
  }
  auto s = Adopt(routine.Release(), host, std::move(tag));
  // The routine may already have ended when Start returns; its handle then reports that it is not
  // running.
  Resume(*s);
  return RoutineHandle(s);
}

void RoutineScheduler::Resume(RoutineState& s) {
  if (s.done) return;
  ENGINE_ASSERT(s.scheduler == this && s.handle.promise().state == &s,
                "a routine resumed by a scheduler that does not own it");
  ENGINE_ASSERT(!s.running, "a routine resumed while it runs");
  // The old wait is cleared before resuming, because the routine writes its next one during
  // resume().
  s.wait = RoutineWait::None;
  s.op.reset();
  s.until = nullptr;
  s.running = true;
  s.handle.resume();
  s.running = false;
  // A stop asked for while the routine ran takes effect here, now that the frame is suspended and
  // may be destroyed.
  if (s.handle.done() || s.stopRequested) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.done) return;
  if (s.running) {
    // Stopped from inside itself: the frame is destroyed once it suspends.
    s.stopRequested = true;
    return;
  }
  s.done = true;
  dirty_ = true;
  // The state is marked done and the handle taken out before destroy(), so destructors that stop
  // this routine again return at the top.
  auto h = std::exchange(s.handle, {});
  s.op.reset();
  s.until = nullptr;
  if (h) h.destroy();  // runs the destructors of the routine's locals
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
  if (auto s = handle.State().lock()) {
    if (s->scheduler == this) Finish(*s);
  }
}

void RoutineScheduler::StopHost(const Component* host) {
  // Finish runs destructors that may start routines and grow the list, so this goes by index and
  // reads the size anew each time.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    if (!s.done && s.hostPtr == host) Finish(s);
  }
}

void RoutineScheduler::StopTag(std::string_view tag) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    // An exact match; an empty tag stops the routines that have none.
    if (!s.done && s.tag == tag) Finish(s);
  }
}

void RoutineScheduler::StopAll() {
  for (size_t i = 0; i < routines_.size(); ++i) Finish(*routines_[i]);
}

int RoutineScheduler::Count() const {
  // Ended routines stay listed until a Tick clears them, so the list's size would be too high.
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->done; }));
}

int RoutineScheduler::CountTag(std::string_view tag) const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [&](auto& s) { return !s->done && s->tag == tag; }));
}

bool RoutineScheduler::HostGone(const RoutineState& s) const {
  if (!s.host) return false;
  // Must come before hostPtr is used: without a target the component is gone.
  if (!s.host->target) return true;
  // An inactive host ends the routine rather than pausing it.
  return s.hostPtr->IsDestroyed() || !s.hostPtr->gameObject()->ActiveInHierarchy();
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
  const Clock& clock = engine_->Time();
  switch (s.wait) {
    case RoutineWait::None:
      return false;
    case RoutineWait::Frame:
      return clock.frameCount > s.waitFrame;
    case RoutineWait::Seconds:
      // Suspended in frame 10 at time 2.0 for 0.5 seconds, a routine resumes in the first pass
      // after frame 10 whose time is at least 2.5.
      return clock.frameCount > s.waitFrame && clock.time >= s.wakeTime;
    case RoutineWait::Routine: {
      auto o = s.other.lock();
      return !o || o->done;
    }
    case RoutineWait::Async:
      return !s.op || s.op->done;
    case RoutineWait::Until:
      return !s.until || s.until();
  }
  return false;
}

void RoutineScheduler::Tick() {
  // Counts passes nested through a routine that calls Tick itself.
  ++ticking_;
  // Routines started during this pass are not resumed by it.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState* s = routines_[i].get();
    ENGINE_ASSERT(s->scheduler == this, "a scheduler's list holds another scheduler's routine");
    // A running routine can turn up here in a nested pass, and resuming it again is not allowed.
    if (s->done || s->running) continue;
    if (HostGone(*s)) {
      Finish(*s);
      continue;
    }
    if (Ready(*s)) Resume(*s);
  }
  --ticking_;
  // Erasing in a nested pass would shift the entries under the outer loop's index, so the
  // outermost pass does it.
  if (dirty_ && ticking_ == 0) {
    dirty_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done; }),
                    routines_.end());
  }
}

}  // namespace engine
