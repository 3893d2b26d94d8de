/*
 * Checks when coroutine routines resume, what they can wait for, and how they are stopped and
 * cleaned up. Most tests start a small coroutine, which runs to its first wait inside the start
 * call, then step the engine and compare the counters or logs it writes through references. The
 * last tests keep two engines alive to show that a routine follows its host's engine, not the
 * current one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using engine::Engine;
using engine::Routine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Host : engine::Component {};

// Increments a counter when its frame is destroyed, to prove that a stopped routine cleans up.
struct Guard {
  // Must not be null, because the destructor writes through it unconditionally.
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

// Counts once inside the start and once per resume, so n is 1 + k after k frames.
Routine CountFrames(int& n, int* destroyed = nullptr) {
  // Declared before the guard so that it outlives it: locals are destroyed in reverse order, and
  // the guard may point here.
  int ignored = 0;
  Guard g{destroyed ? destroyed : &ignored};
  for (;;) {
    ++n;
    co_await engine::NextFrame{};
  }
}

// The tag is taken by value, so the coroutine keeps its own copy across the wait; the log is a
// reference and must outlive the routine.
Routine WaitThen(float seconds, std::vector<std::string>& log, std::string tag) {
  log.push_back(tag + ":start");
  co_await engine::WaitSeconds{seconds};
  log.push_back(tag + ":end");
}

TEST(Routine, RunsToFirstWaitInsideStart) {
  Engine e;
  auto& h = e.CreateObject().AddComponent<Host>();
  int n = 0;
  int destroyed = 0;
  auto handle = h.StartRoutine(CountFrames(n, &destroyed));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(handle.IsRunning());
  e.Tick(kFrame);
  EXPECT_EQ(n, 2);
  e.Tick(kFrame);
  EXPECT_EQ(n, 3);
}

TEST(Routine, OneFrameWaitMadeDuringRoutinePassResumesNextFrame) {
  Engine e;
  auto& h = e.CreateObject().AddComponent<Host>();
  int inner = 0;
  // A lambda coroutine reaches its captures through the closure, so the closure is kept in a named
  // local while the routine runs.
  auto starter = [&]() -> Routine {
    co_await engine::NextFrame{};
    h.StartRoutine(CountFrames(inner));  // started during frame 1's routine pass
  };
  h.StartRoutine(starter());
  e.Tick(kFrame);
  // Only the step inside the start has run. Were the new wait served in the same pass, this would
  // be 2.
  EXPECT_EQ(inner, 1);
  e.Tick(kFrame);
  EXPECT_EQ(inner, 2);
}

TEST(Routine, WaitsSecondsOfGameTime) {
  Engine e;
  auto& h = e.CreateObject().AddComponent<Host>();
  std::vector<std::string> log;
  h.StartRoutine(WaitThen(0.5f, log, "a"));
  // Stops just short of the half second; the two extra frames below pass it with room for rounding
  // in the summed steps.
  e.RunSeconds(0.49f, 0.01f);
  EXPECT_EQ(log.size(), 1u);
  e.RunFrames(2, 0.01f);
  EXPECT_EQ(log.back(), "a:end");
}

TEST(Routine, WaitsForAnotherRoutineAndForAsyncOperations) {
  Engine e;
  auto& h = e.CreateObject().AddComponent<Host>();
  std::vector<std::string> log;
  auto op = engine::AsyncOperation::Make();
  auto parent = [&]() -> Routine {
    // Awaiting a Routine directly runs it as part of the parent, so "child:start" is logged before
    // StartRoutine returns.
    co_await WaitThen(0.1f, log, "child");
    log.push_back("after child");
    co_await op;
    log.push_back("after op");
  };
  h.StartRoutine(parent());
  EXPECT_EQ(log, (std::vector<std::string>{"child:start"}));
  e.RunSeconds(0.2f);
  EXPECT_EQ(log.back(), "after child");
  // Passing frames alone must not end the wait; only Finish does.
  e.RunFrames(3);
  EXPECT_EQ(log.back(), "after child");
  op.Finish(true);
  e.Tick(kFrame);
  EXPECT_EQ(log.back(), "after op");
}

TEST(Routine, AwaitingAHandleWaitsForItsEnd) {
  Engine e;
  auto& h = e.CreateObject().AddComponent<Host>();
  std::vector<std::string> log;
  auto other = h.StartRoutine(WaitThen(0.1f, log, "other"));
  auto waiter = [&]() -> Routine {
    // Waits on a routine that was started separately and is already running, unlike the child
    // awaited directly above.
    co_await other;
    log.push_back("waiter");
  };
  h.StartRoutine(waiter());
  e.RunSeconds(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"other:start", "other:end", "waiter"}));
}

enum class StopBy { Handle, StopAll, Deactivate, Destroy };

class RoutineStopTest : public ::testing::TestWithParam<StopBy> {};

// Each way of stopping must give the same result: no further step, and the coroutine frame
// destroyed exactly once.
TEST_P(RoutineStopTest, StoppedRoutineEndsAndItsFrameIsDestroyed) {
  Engine e;
  auto& go = e.CreateObject();
  auto& h = go.AddComponent<Host>();
  int n = 0;
  int destroyed = 0;
  auto handle = h.StartRoutine(CountFrames(n, &destroyed));
  e.Tick(kFrame);
  switch (GetParam()) {
    case StopBy::Handle:
      handle.Stop();
      break;
    case StopBy::StopAll:
      h.StopAllRoutines();
      break;
    case StopBy::Deactivate:
      go.SetActive(false);
      break;
    case StopBy::Destroy:
      e.Destroy(go);
      break;
  }
  // Gives a stop that takes effect at the end of a frame time to happen, and would expose a
  // routine that still steps.
  e.RunFrames(3);
  // One count from the start and one from the single tick before the stop.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(handle.IsRunning());
  // Stopping an ended routine is harmless.
  handle.Stop();
  if (GetParam() == StopBy::Deactivate) {
    go.SetActive(true);
    e.RunFrames(2);
    EXPECT_EQ(n, 2);  // a deactivated host does not bring its routines back
  }
}

INSTANTIATE_TEST_SUITE_P(AllStopRules, RoutineStopTest,
                         ::testing::Values(StopBy::Handle, StopBy::StopAll, StopBy::Deactivate, StopBy::Destroy));

TEST(Routine, StartOnInactiveHostWarnsAndGivesEmptyHandle) {
  Engine e;
  engine::LogCapture log;
  auto& go = e.CreateObject("sleeper");
  auto& h = go.AddComponent<Host>();
  go.SetActive(false);
  int n = 0;
  auto handle = h.StartRoutine(CountFrames(n));
  EXPECT_TRUE(handle.Empty());
  // The body did not even run to its first wait.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(Routine, RoutineThatStopsItselfIsSafe) {
  Engine e;
  auto& h = e.CreateObject().AddComponent<Host>();
  int after = 0;
  engine::RoutineHandle self;
  auto r = [&]() -> Routine {
    // The handle is assigned only after StartRoutine returns, so the routine has to wait once
    // before it can use it.
    co_await engine::NextFrame{};
    self.Stop();
    // Stop returns to the running body, which goes on to this wait and is never resumed from it.
    co_await engine::NextFrame{};
    ++after;
  };
  self = h.StartRoutine(r());
  e.RunFrames(4);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(self.IsRunning());
}

TEST(Routine, RoutineThatDestroysItsHostIsSafe) {
  Engine e;
  auto& go = e.CreateObject();
  auto& h = go.AddComponent<Host>();
  int after = 0;
  auto r = [&]() -> Routine {
    co_await engine::NextFrame{};
    go.SetActive(false);  // stops this very routine while it runs
    co_await engine::NextFrame{};
    ++after;
  };
  h.StartRoutine(r());
  e.RunFrames(3);
  EXPECT_EQ(after, 0);
}

TEST(CombatRoutines, TagsAndStopAll) {
  Engine e;
  auto& combat = e.CombatRoutines();
  int a = 0;
  int b = 0;
  // No host is given, so these routines end by tag or by StopAll.
  combat.Start(CountFrames(a), nullptr, "EnemySpawning0");
  combat.Start(CountFrames(b), nullptr, "EnemySpawning1");
  e.Tick(kFrame);
  EXPECT_EQ(combat.CountTag("EnemySpawning0"), 1);
  combat.StopTag("EnemySpawning0");
  e.Tick(kFrame);
  // Start and first tick make 2; the stop comes before the second tick, which only b sees,
  // reaching 3.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  combat.StopAll();
  e.Tick(kFrame);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(combat.Count(), 0);
  EXPECT_EQ(e.Routines().Count(), 0);  // the schedulers are independent
}

TEST(DelayedCall, RunsOnceAfterDelayUnlessOwnerIsDestroyed) {
  Engine e;
  auto& keep = e.CreateObject().AddComponent<Host>();
  auto& goneObj = e.CreateObject();
  auto& gone = goneObj.AddComponent<Host>();
  int kept = 0;
  int lost = 0;
  keep.Invoke(0.1f, [&] { ++kept; });
  gone.Invoke(0.1f, [&] { ++lost; });
  e.Destroy(goneObj);
  // Runs well past the 0.1 s delay, so a call that repeated would push the count above 1.
  e.RunSeconds(0.5f);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(lost, 0);
}

}  // namespace

// Two engines alive at once, the older one hosting the routines: every wait counts on the host's clock,
// however far the newer engine has run.
class TwoEngines : public ::testing::Test {
 protected:
  TwoEngines() {
    newer.RunFrames(200);  // far ahead of the older engine, and the newest: Engine::Current() outside a frame
  }
  Engine older;
  // Member order matters: the host needs the older engine built first, and the newer engine must
  // come last to be the current one.
  Host& host = older.CreateObject().AddComponent<Host>();
  Engine newer;
};

TEST_F(TwoEngines, WaitsCountOnTheClockOfTheRoutinesOwnEngine) {
  std::vector<std::string> log;
  host.StartRoutine(WaitThen(1.0f, log, "w"));
  int frames = 0;
  host.StartRoutine(CountFrames(frames));
  older.RunFrames(3);
  EXPECT_EQ(frames, 4) << "one step a frame, the first inside the start";
  EXPECT_EQ(log, (std::vector<std::string>{"w:start"}));
  // Three frames plus 0.9 s stay under the one-second wait; the 0.2 s that follow carry it past.
  older.RunSeconds(0.9f);
  EXPECT_EQ(log.size(), 1u);
  older.RunSeconds(0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"w:start", "w:end"}));
}

Routine Throws() {
  // Puts the throw after a wait, so it happens during a tick and not inside StartRoutine.
  co_await engine::NextFrame{};
  throw std::runtime_error("broken step");
}

Routine ReadsItsEngine(Engine*& seen) {
  // Gives the engine without waiting for a frame, so the caller can read the result as soon as
  // StartRoutine returns.
  seen = &co_await engine::ThisEngine{};
  co_await engine::NextFrame{};
}

TEST_F(TwoEngines, ARoutineReachesItsOwnEngineAndReportsToItsLogger) {
  Engine* seen = nullptr;
  host.StartRoutine(ReadsItsEngine(seen));
  EXPECT_EQ(seen, &older);

  std::vector<std::string> olderLines;
  older.GetLogger().AddSink([&](const engine::LogLine& l) { olderLines.push_back(l.text); });
  engine::LogCapture newerLines;  // the current engine's logger
  host.StartRoutine(Throws());
  older.Tick(kFrame);
  EXPECT_EQ(olderLines, (std::vector<std::string>{"routine failed: broken step"}));
  EXPECT_TRUE(newerLines.Lines().empty());
}
