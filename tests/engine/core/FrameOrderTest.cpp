/*
 * Fixes the order in which a frame calls component hooks, system phases and routines, and how
 * frame time turns into fixed steps. Recorders append a line to a shared Trace for each call, and
 * the tests compare those lines after ticking the engine by chosen amounts.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/Recorder.h"

using engine::Engine;
using testing_support::HookRecorder;
using testing_support::Trace;

namespace {

// A system that records its phases, to show where they fall among the component hooks.
class PhaseRecorder : public engine::System {
 public:
  // The engine is not needed here. The trace is set after construction and must be in place before
  // the first Tick, since each phase writes through it.
  explicit PhaseRecorder(Engine&) {}
  Trace* trace = nullptr;
  void FixedStep(float) override { trace->Add("physics"); }
  void AfterFixedStep() override { trace->Add("contacts"); }
  void Input() override { trace->Add("input"); }
  void Tweens(float) override { trace->Add("tweens"); }
  void AfterFrame() override { trace->Add("afterframe"); }
  void EndOfFrame() override { trace->Add("endofframe"); }
};

// Waits before it records, so starting the routine adds no line; the first "routine" comes during
// the next frame, between Update and the tweens.
engine::Routine TraceEveryFrame(Trace& t) {
  for (;;) {
    co_await engine::NextFrame{};
    t.Add("routine");
  }
}

TEST(FrameOrder, OneFrameRunsEveryStepInOrder) {
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  e.GetSystem<PhaseRecorder>().trace = &t;
  auto& go = e.CreateObject("a");
  auto& rec = go.AddComponent<HookRecorder>(t, "a");
  rec.StartRoutine(TraceEveryFrame(t));
  EXPECT_EQ(t.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  t.lines.clear();

  e.Tick(0.02f);  // exactly one fixed step
  EXPECT_EQ(t.lines, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "physics", "contacts", "input", "a.Update",
                                               "routine", "tweens", "a.LateUpdate", "afterframe", "endofframe"}));
}

TEST(FrameOrder, FixedStepsFollowAccumulatedTime) {
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  e.CreateObject().AddComponent<HookRecorder>(t, "a");
  // Counts from the start of the trace, which is not cleared here, so the expected numbers are
  // running totals.
  auto fixedCount = [&] { return std::count(t.lines.begin(), t.lines.end(), "a.FixedUpdate"); };
  e.Tick(0.01f);
  EXPECT_EQ(fixedCount(), 0);
  e.Tick(0.01f);
  EXPECT_EQ(fixedCount(), 1);
  // With steps of 0.02, the first two ticks add up to one step. This one adds 0.05, enough for two
  // more, which makes three.
  e.Tick(0.05f);
  EXPECT_EQ(fixedCount(), 3);
  // A long stall is capped rather than replayed step by step.
  e.Tick(10.0f);
  // Ten seconds would be 500 steps of 0.02; at most eight may run. The stall still counts as a
  // single frame below.
  EXPECT_LE(fixedCount(), 3 + 8);
  EXPECT_EQ(e.Time().frameCount, 4u);
}

TEST(FrameOrder, ClocksAdvance) {
  Engine e;
  e.Tick(0.5f);
  e.Tick(0.25f);
  EXPECT_DOUBLE_EQ(e.Time().time, 0.75);
  EXPECT_FLOAT_EQ(e.Time().frameDeltaTime, 0.25f);
  EXPECT_EQ(e.Time().frameCount, 2u);
  // The smoothed value must lie strictly between the newest frame's 0.25 and the earlier 0.5,
  // without fixing the formula.
  EXPECT_GT(e.Time().smoothDeltaTime, 0.25f);
  EXPECT_LT(e.Time().smoothDeltaTime, 0.5f);
  e.TargetFrameRate(60);
  EXPECT_EQ(e.Time().targetFrameRate, 60);
}

TEST(FrameOrder, InactiveObjectsGetNoHooksUntilActive) {
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  auto& parent = e.CreateObject("p");
  auto& child = e.CreateObject("c", &parent.transform());
  parent.SetActive(false);
  // Added under an inactive parent, so even Awake has to wait until the parent is activated.
  child.AddComponent<HookRecorder>(t, "c");
  e.RunFrames(3);
  EXPECT_TRUE(t.lines.empty());

  parent.SetActive(true);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  e.Tick(0.001f);  // too short for a fixed step
  EXPECT_EQ(t.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));

  t.lines.clear();
  parent.SetActive(false);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"c.OnDisable"}));
  // Deactivating the parent changes only whether the child is active in the hierarchy; its own
  // flag stays set.
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
}

TEST(FrameOrder, DisabledComponentSkipsHooksButObjectStays) {
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  auto& rec = e.CreateObject().AddComponent<HookRecorder>(t, "a");
  rec.Enabled(false);
  // Drops what adding and disabling recorded, so that any line left after the two frames comes
  // from the frames themselves.
  t.lines.clear();
  e.RunFrames(2);
  EXPECT_TRUE(t.lines.empty());
  rec.Enabled(true);
  e.Tick(1.0f / 60);
  EXPECT_EQ(t.lines.front(), "a.OnEnable");
  // Start had not run before the component was disabled, so it is still owed and follows OnEnable.
  EXPECT_EQ(t.lines[1], "a.Start");
}

TEST(FrameOrder, ComponentAddedDuringUpdateStartsNextFrame) {
  // Update writes through t, so it must be set before the first Tick. The added flag keeps this to
  // one new component over both frames.
  struct Adder : engine::Component {
    Trace* t;
    bool added = false;
    void Update() override {
      if (!added) {
        added = true;
        gameObject()->AddComponent<HookRecorder>(*t, "late");
      }
    }
  };
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  auto& adder = e.CreateObject().AddComponent<Adder>();
  adder.t = &t;
  e.Tick(1.0f / 60);
  // Awake and OnEnable run at once inside AddComponent, but the new component gets neither Start
  // nor LateUpdate in this frame.
  EXPECT_EQ(t.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  e.Tick(1.0f / 60);
  EXPECT_EQ(t.lines[2], "late.Start");
}

}  // namespace
