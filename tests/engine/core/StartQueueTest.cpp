/*
 * Checks when a component's Start runs if it was disabled, inactive or destroyed before its first
 * chance. A waiting component keeps its place in creation order, starts in the first Start pass
 * that finds it enabled and active, and never starts twice. The tests record hook lines in a
 * Trace, change the state between or during frames, and compare the Starts that result. The very
 * short frame keeps fixed steps out of the recorded lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/Recorder.h"

using engine::Engine;
using testing_support::HookRecorder;
using testing_support::Trace;

namespace {

constexpr float kFrame = 0.001f;  // too short for a fixed step: a frame is Start, Update, LateUpdate

// The Starts of a trace, in order.
std::vector<std::string> Starts(const Trace& t) {
  std::vector<std::string> out;
  for (const auto& line : t.lines) {
    if (line.ends_with(".Start")) out.push_back(line);
  }
  return out;
}

// Its Start enables the components it is given, as a spawner that wakes a ragdoll does.
class Enabler : public engine::Component {
 public:
  std::vector<engine::Component*> targets;
  void Start() override {
    // Runs inside the Start pass, so the components enabled here join a queue that is being
    // walked.
    for (auto* c : targets) c->Enabled(true);
  }
};

// Makes an object whose recorder is disabled before any Tick, so it has been created but its Start
// is still due.
HookRecorder& Disabled(Engine& e, Trace& t, const std::string& label, engine::Transform* parent = nullptr) {
  auto& rec = e.CreateObject(label, parent).AddComponent<HookRecorder>(t, label);
  rec.Enabled(false);
  return rec;
}

TEST(StartQueue, AComponentEnabledLaterStartsOnceOnTheNextFrame) {
  struct Case {
    const char* name;
    int framesDisabled;     // full frames it waits disabled before it is enabled
    bool toggledInBetween;  // disabled and enabled again within one of those frames
  };
  const Case cases[] = {
      {"enabled before its first frame", 0, false},
      {"enabled after one frame", 1, false},
      {"enabled after many frames", 5, false},
      {"toggled while it waits", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trace t;
    Engine e;
    auto& rec = Disabled(e, t, "a");
    for (int f = 0; f < c.framesDisabled; ++f) {
      if (c.toggledInBetween) {
        // Enabled and disabled again between two Start passes: this must neither start the
        // component nor leave a second entry that would start it twice later.
        rec.Enabled(true);
        rec.Enabled(false);
      }
      e.Tick(kFrame);
    }
    EXPECT_TRUE(Starts(t).empty());
    rec.Enabled(true);
    // Clears what has been recorded so far, so that the next comparison shows one whole frame with
    // Start ahead of Update.
    t.lines.clear();
    e.Tick(kFrame);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    // Once started, a component may be disabled and enabled again without a second Start.
    rec.Enabled(false);
    rec.Enabled(true);
    e.RunFrames(3, kFrame);
    EXPECT_EQ(Starts(t), (std::vector<std::string>{"a.Start"}));
  }
}

TEST(StartQueue, DisabledAndEnabledInTheSameFrameStartsOnce) {
  Trace t;
  Engine e;
  auto& rec = e.CreateObject().AddComponent<HookRecorder>(t, "a");
  rec.Enabled(false);
  rec.Enabled(true);
  e.Tick(kFrame);
  e.Tick(kFrame);
  EXPECT_EQ(Starts(t), (std::vector<std::string>{"a.Start"}));
}

TEST(StartQueue, AWaitingComponentKeepsItsPlaceAmongTheStarts) {
  Trace t;
  Engine e;
  auto& early = Disabled(e, t, "early");
  e.Tick(kFrame);  // early waits through a Start pass
  auto& late = e.CreateObject("late").AddComponent<HookRecorder>(t, "late");
  late.Enabled(false);
  late.Enabled(true);
  // Enabled last but created first: the order of the Starts follows creation, not the moment of
  // enabling.
  early.Enabled(true);
  e.Tick(kFrame);
  EXPECT_EQ(Starts(t), (std::vector<std::string>{"early.Start", "late.Start"}));
}

TEST(StartQueue, AStartThatEnablesOthersStartsTheOnesBehindItThisFrameAndTheOnesAheadOfItNext) {
  Trace t;
  Engine e;
  auto& before1 = Disabled(e, t, "before1");
  auto& before2 = Disabled(e, t, "before2");
  e.Tick(kFrame);  // both wait through a Start pass, ahead of the enabler
  auto& enabler = e.CreateObject("enabler").AddComponent<Enabler>();
  auto& after = Disabled(e, t, "after");
  // Listed in a different order from creation, to show that the next frame starts before1 ahead of
  // before2 even though before2 was enabled first.
  enabler.targets = {&before2, &before1, &after};
  e.Tick(kFrame);
  // The pass has already gone by both `before` components when the enabler runs, so they wait a
  // frame, while `after` is still to come and starts now.
  EXPECT_EQ(Starts(t), (std::vector<std::string>{"after.Start"}));
  e.Tick(kFrame);
  EXPECT_EQ(Starts(t), (std::vector<std::string>{"after.Start", "before1.Start", "before2.Start"}));
  e.RunFrames(2, kFrame);
  EXPECT_EQ(Starts(t).size(), 3u);
}

TEST(StartQueue, InactiveObjectsStartOnceTheyAndTheirParentsAreActive) {
  struct Case {
    const char* name;
    bool childFirst;  // the child is activated before its parent
  };
  for (const auto& c : {Case{"parent then child", false}, Case{"child then parent", true}}) {
    SCOPED_TRACE(c.name);
    Trace t;
    Engine e;
    auto& parent = e.CreateObject("parent");
    auto& child = e.CreateObject("child", &parent.transform());
    auto& rec = child.AddComponent<HookRecorder>(t, "child");
    child.SetActive(false);  // awake and queued, not yet started
    parent.SetActive(false);
    // Toggling the component while its object is inactive must not start it, nor queue it a second
    // time.
    rec.Enabled(false);
    rec.Enabled(true);
    e.RunFrames(3, kFrame);
    EXPECT_TRUE(Starts(t).empty());
    if (c.childFirst) {
      child.SetActive(true);
      // One of the two active is not enough, so each branch ticks in between and expects no Start
      // before activating the other.
      e.Tick(kFrame);
      EXPECT_TRUE(Starts(t).empty());
      parent.SetActive(true);
    } else {
      parent.SetActive(true);
      e.Tick(kFrame);
      EXPECT_TRUE(Starts(t).empty());
      child.SetActive(true);
    }
    e.Tick(kFrame);
    EXPECT_EQ(Starts(t), (std::vector<std::string>{"child.Start"}));
    // Start belongs to the component's whole life, so a later round of deactivating and activating
    // does not repeat it.
    parent.SetActive(false);
    parent.SetActive(true);
    e.RunFrames(2, kFrame);
    EXPECT_EQ(Starts(t), (std::vector<std::string>{"child.Start"}));
  }
}

TEST(StartQueue, AComponentDestroyedWhileItWaitsNeverStarts) {
  struct Case {
    const char* name;
    bool enableAfterDestroy;
    bool destroyObject;
  };
  const Case cases[] = {
      {"component destroyed", false, false},
      {"component destroyed, then enabled", true, false},
      {"object destroyed, then enabled", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trace t;
    Engine e;
    auto& rec = Disabled(e, t, "a");
    // Lets the component wait through one Start pass, so that it is destroyed while already
    // waiting and not when newly made.
    e.Tick(kFrame);
    if (c.destroyObject) {
      e.Destroy(*rec.gameObject());
    } else {
      e.Destroy(rec);
    }
    // The destruction is only marked until the next Tick, so the component still exists and can be
    // enabled; it must not start even so.
    if (c.enableAfterDestroy) rec.Enabled(true);
    e.RunFrames(3, kFrame);
    EXPECT_TRUE(Starts(t).empty());
    // OnDestroy comes even for a component that never started. Finding it also proves that the
    // component is gone and not merely still waiting.
    EXPECT_NE(std::find(t.lines.begin(), t.lines.end(), "a.OnDestroy"), t.lines.end());
  }
}

}  // namespace
