/*
 * Checks which components get their frame hooks, and in what order, when components are disabled,
 * enabled, destroyed or moved in and out of the active hierarchy, above all in the middle of an
 * Update pass. An Actor placed among plain recorders makes the change from inside its own Update,
 * so some targets lie behind the pass and others ahead of it. The trace of that frame and of the
 * next is then compared with the expected order. Components keep the order in which they were
 * created, even after a time away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/Recorder.h"

using engine::Engine;
using testing_support::HookRecorder;
using testing_support::Trace;

namespace {

constexpr float kFrame = 0.001f;  // too short for a fixed step
constexpr float kStep = 0.02f;    // exactly one fixed step

// The frame hooks of a trace, in order.
std::vector<std::string> FrameHooks(const Trace& t) {
  // The leading dot matters: "a.LateUpdate" ends with "Update" but not with ".Update", so the
  // three hooks stay distinct. Awake, Start, OnEnable and the like are left out.
  std::vector<std::string> out;
  for (const auto& line : t.lines) {
    if (line.ends_with(".Update") || line.ends_with(".FixedUpdate") || line.ends_with(".LateUpdate"))
      out.push_back(line);
  }
  return out;
}

// Records its hooks and, when armed, does something to another component (or itself) in its Update.
class Actor : public HookRecorder {
 public:
  using HookRecorder::HookRecorder;
  std::function<void()> act;
  void Update() override {
    // Recorded before the action runs, so "actor.Update" appears even when the action disables the
    // actor itself.
    HookRecorder::Update();
    // Empties act before calling it, so the action runs in one Update only, and the function being
    // run is a temporary that no longer belongs to the member.
    if (act) std::exchange(act, nullptr)();
  }
};

// Three started components on objects of their own, in this order: "first", "actor", "last".
struct Row {
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  HookRecorder* first = nullptr;
  Actor* actor = nullptr;
  HookRecorder* last = nullptr;
  Row() {
    first = &e.CreateObject("first").AddComponent<HookRecorder>(t, "first");
    actor = &e.CreateObject("actor").AddComponent<Actor>(t, "actor");
    last = &e.CreateObject("last").AddComponent<HookRecorder>(t, "last");
    // The creation and start hooks happen here and are then cleared, so each case begins with an
    // empty trace and settled components.
    e.RunFrames(2, kFrame);  // all started
    t.lines.clear();
  }
};

// A component's state is read when the pass gets to it, and not when the pass begins. A change to
// one ahead therefore counts in the same pass, while a change to one behind shows first in
// LateUpdate, which is a pass of its own.
TEST(HookLists, ChangesDuringAnUpdatePassTakeEffectAsTheComponentsStandWhenThePassReachesThem) {
  enum class Target { First, Self, Last };
  enum class Act { Disable, Enable, DisableAndEnable, Destroy, DestroyObject, Deactivate, Activate };
  // thisFrame is the frame in which the actor acts; nextFrame is the one after, where the change
  // has settled.
  struct Case {
    const char* name;
    Target target;
    Act act;
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
  };
  const std::vector<std::string> all = {"first.Update",     "actor.Update",     "last.Update",
                                        "first.LateUpdate", "actor.LateUpdate", "last.LateUpdate"};
  const std::vector<std::string> withoutFirst = {"actor.Update", "last.Update", "actor.LateUpdate", "last.LateUpdate"};
  const std::vector<std::string> withoutLast = {"first.Update", "actor.Update", "first.LateUpdate", "actor.LateUpdate"};
  // Take first, which runs before the actor. Disabled by it, first has already had its Update and
  // loses only LateUpdate. Enabled by it, first has missed Update but still gets LateUpdate. For
  // last the change comes in time for both. Disabling and enabling again within one action must
  // leave no gap and no second call, wherever the target stands.
  const Case cases[] = {
      {"disabled in its own Update",
       Target::Self,
       Act::Disable,
       {"first.Update", "actor.Update", "last.Update", "first.LateUpdate", "last.LateUpdate"},
       {"first.Update", "last.Update", "first.LateUpdate", "last.LateUpdate"}},
      {"disabled by an earlier one", Target::Last, Act::Disable, withoutLast, withoutLast},
      {"disabled by a later one",
       Target::First,
       Act::Disable,
       {"first.Update", "actor.Update", "last.Update", "actor.LateUpdate", "last.LateUpdate"},
       withoutFirst},
      {"enabled by an earlier one", Target::Last, Act::Enable, all, all},
      {"enabled by a later one",
       Target::First,
       Act::Enable,
       {"actor.Update", "last.Update", "first.LateUpdate", "actor.LateUpdate", "last.LateUpdate"},
       all},
      {"disabled and enabled again by an earlier one", Target::Last, Act::DisableAndEnable, all, all},
      {"disabled and enabled again by a later one", Target::First, Act::DisableAndEnable, all, all},
      {"destroyed by an earlier one", Target::Last, Act::Destroy, withoutLast, withoutLast},
      {"destroyed by a later one",
       Target::First,
       Act::Destroy,
       {"first.Update", "actor.Update", "last.Update", "actor.LateUpdate", "last.LateUpdate"},
       withoutFirst},
      {"its object destroyed by an earlier one", Target::Last, Act::DestroyObject, withoutLast, withoutLast},
      {"its object deactivated by an earlier one", Target::Last, Act::Deactivate, withoutLast, withoutLast},
      {"its object activated by an earlier one", Target::Last, Act::Activate, all, all},
      {"its object activated by a later one",
       Target::First,
       Act::Activate,
       {"actor.Update", "last.Update", "first.LateUpdate", "actor.LateUpdate", "last.LateUpdate"},
       all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine and trace, since some of them destroy components for good.
    Row row;
    // The casts give both arms of the conditional the common base type; Actor and HookRecorder
    // pointers then convert to it.
    engine::Component* target = c.target == Target::First  ? static_cast<engine::Component*>(row.first)
                                : c.target == Target::Last ? static_cast<engine::Component*>(row.last)
                                                           : row.actor;
    // What is enabled or activated waits a few frames first, out of the lists.
    if (c.act == Act::Enable) target->Enabled(false);
    if (c.act == Act::Activate) target->gameObject()->SetActive(false);
    row.e.RunFrames(3, kFrame);
    // Removes the lines of the waiting frames and of the disabling above, leaving only what the
    // next Tick records.
    row.t.lines.clear();
    // Captures by reference, which works because the action runs inside the first Tick below,
    // while the row, the target and the case are still alive.
    row.actor->act = [&] {
      switch (c.act) {
        case Act::Disable:
          target->Enabled(false);
          break;
        case Act::Enable:
          target->Enabled(true);
          break;
        case Act::DisableAndEnable:
          target->Enabled(false);
          target->Enabled(true);
          break;
        case Act::Destroy:
          row.e.Destroy(*target);
          break;
        case Act::DestroyObject:
          row.e.Destroy(*target->gameObject());
          break;
        case Act::Deactivate:
          target->gameObject()->SetActive(false);
          break;
        case Act::Activate:
          target->gameObject()->SetActive(true);
          break;
      }
    };
    row.e.Tick(kFrame);
    EXPECT_EQ(FrameHooks(row.t), c.thisFrame);
    row.t.lines.clear();
    // The actor's action was used up in the previous Tick, so this frame shows only its lasting
    // effect.
    row.e.Tick(kFrame);
    EXPECT_EQ(FrameHooks(row.t), c.nextFrame);
  }
}

// Creation order is a, b, c, d. b goes away before d exists and comes back after d has started,
// and it must still be called between a and c in each of the three passes.
TEST(HookLists, AComponentBackFromAWaitKeepsItsPlaceInEveryList) {
  // setLive turns a component off or on in one of three ways: by its own flag, its object's, or
  // its parent's. Only b has a parent, so the last way leaves the others alone.
  struct Case {
    const char* name;
    std::function<void(HookRecorder&, bool)> setLive;
  };
  const Case cases[] = {
      {"disabled", [](HookRecorder& r, bool on) { r.Enabled(on); }},
      {"object inactive", [](HookRecorder& r, bool on) { r.gameObject()->SetActive(on); }},
      {"parent inactive", [](HookRecorder& r, bool on) { r.transform().Parent()->gameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trace t;
    Engine e;
    auto& parent = e.CreateObject("parent");
    e.CreateObject("a").AddComponent<HookRecorder>(t, "a");
    auto& b = e.CreateObject("b", &parent.transform()).AddComponent<HookRecorder>(t, "b");
    e.CreateObject("c").AddComponent<HookRecorder>(t, "c");
    e.Tick(kStep);
    c.setLive(b, false);
    e.RunFrames(3, kStep);  // long enough for the lists to be tidied meanwhile
    // Added while b is away on purpose: if b were simply appended on its return, it would come
    // after d.
    e.CreateObject("d").AddComponent<HookRecorder>(t, "d");
    e.Tick(kStep);  // d starts
    t.lines.clear();
    e.Tick(kStep);
    // With b away, the others must close up without a gap or a change of order, and d takes the
    // end of each list.
    EXPECT_EQ(FrameHooks(t),
              (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update", "c.Update",
                                        "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
    c.setLive(b, true);
    t.lines.clear();
    e.Tick(kStep);
    // b is called from the first frame after its return, fixed step included, since it was made
    // live before the Tick began.
    EXPECT_EQ(FrameHooks(t),
              (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "a.Update",
                                        "b.Update", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
                                        "c.LateUpdate", "d.LateUpdate"}));
  }
}

// Many components leaving and coming back in one pass, some ahead of the pass and some behind it: every
// one that is live when the pass reaches it is called once, in its place, and no other.
TEST(HookLists, ManyChangesInOnePassCallEachLiveComponentOnceInItsPlace) {
  Trace t;
  Engine e;
  // The index in recs is also the recorded name. The actor is created between 7 and 8, so 0 to 7
  // are behind the pass when it acts and 8 to 15 are ahead.
  std::vector<HookRecorder*> recs;
  for (int i = 0; i < 8; ++i) {
    recs.push_back(&e.CreateObject().AddComponent<HookRecorder>(t, std::to_string(i)));
  }
  auto& actor = e.CreateObject().AddComponent<Actor>(t, "actor");
  for (int i = 8; i < 16; ++i) {
    recs.push_back(&e.CreateObject().AddComponent<HookRecorder>(t, std::to_string(i)));
  }
  e.Tick(kFrame);
  // Two on each side of the actor start out disabled, and the frames that follow let them leave
  // the lists before the big change.
  for (int i : {1, 3, 9, 11}) recs[static_cast<size_t>(i)]->Enabled(false);
  e.RunFrames(2, kFrame);
  actor.act = [&] {
    // Mixes live targets, 0 and 8, with 1 and 9, which are already disabled, so that a repeated
    // disable is covered too.
    for (int i : {0, 1, 8, 9}) recs[static_cast<size_t>(i)]->Enabled(false);
    // Enabled in an order other than creation order, so the result can't come out right merely by
    // appending in the order of the calls.
    for (int i : {1, 3, 9, 11, 0, 8}) recs[static_cast<size_t>(i)]->Enabled(true);
    e.Destroy(*recs[12]);
    recs[13]->gameObject()->SetActive(false);
  };
  t.lines.clear();
  e.Tick(kFrame);
  std::vector<std::string> updates;
  for (const auto& line : FrameHooks(t)) {
    // Keeps the Update pass alone, since that is the pass being changed while it runs.
    if (line.ends_with(".Update")) updates.push_back(line);
  }
  // 0 ran before the actor and is not called again although it was turned off and on. 1 and 3 came
  // back behind the pass and miss it, while 9 and 11 came back ahead of it and run in place. 8
  // runs once, and 12 and 13 are gone before they are reached.
  EXPECT_EQ(updates, (std::vector<std::string>{"0.Update", "2.Update", "4.Update", "5.Update", "6.Update", "7.Update",
                                               "actor.Update", "8.Update", "9.Update", "10.Update", "11.Update",
                                               "14.Update", "15.Update"}));
  t.lines.clear();
  e.Tick(kFrame);
  updates.clear();
  for (const auto& line : FrameHooks(t)) {
    if (line.ends_with(".Update")) updates.push_back(line);
  }
  // A frame later, 1 and 3 are back between their old neighbours; only the destroyed 12 and the
  // inactive 13 are still absent.
  EXPECT_EQ(updates, (std::vector<std::string>{"0.Update", "1.Update", "2.Update", "3.Update", "4.Update", "5.Update",
                                               "6.Update", "7.Update", "actor.Update", "8.Update", "9.Update",
                                               "10.Update", "11.Update", "14.Update", "15.Update"}));
}

}  // namespace
