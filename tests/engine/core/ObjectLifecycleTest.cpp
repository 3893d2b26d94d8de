/*
 * Pins down when objects and components die and what still sees them: refs, destroy hooks,
 * children, delayed destruction and instance ids. Destroy only marks its target, and the freeing
 * happens in a later Tick, so the tests destroy, tick and then look at refs, object counts or the
 * recorded hook lines. Further tests cover templates, whose copies are configured before Awake,
 * and seeded random numbers, which must make whole runs repeatable.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/Recorder.h"

using engine::Engine;
using engine::Ref;
using testing_support::HookRecorder;
using testing_support::Trace;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Plain : engine::Component {
  int value = 0;
};

TEST(Ref, ReadsEmptyOnceTargetIsDestroyed) {
  Engine e;
  auto& go = e.CreateObject("x");
  auto& c = go.AddComponent<Plain>();
  Ref<engine::GameObject> objRef(go);
  Ref<Plain> compRef(c);
  // A ref to a component converts to a ref to its base type, and the converted ref must empty
  // together with the one it came from.
  Ref<engine::Component> baseRef = compRef;
  e.Destroy(go);
  EXPECT_TRUE(objRef);  // still there until the end of the frame
  e.Tick(kFrame);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(compRef.Get(), nullptr);
}

TEST(Destroy, RunsHooksAtEndOfFrameWithChildren) {
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  auto& parent = e.CreateObject("p");
  auto& child = e.CreateObject("c", &parent.transform());
  parent.AddComponent<HookRecorder>(t, "p");
  child.AddComponent<HookRecorder>(t, "c");
  e.Tick(kFrame);
  // Drops the lines recorded before the destruction, so that the comparison below sees teardown
  // alone.
  t.lines.clear();
  e.Destroy(parent);
  e.Destroy(parent);  // twice is harmless
  e.Tick(kFrame);
  // The parent goes before its child, and each component gets OnDisable directly before OnDestroy.
  // The repeated Destroy adds no second pair.
  EXPECT_EQ(t.lines, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(e.ObjectCount(), 0u);
}

TEST(Destroy, AfterDelay) {
  Engine e;
  auto& go = e.CreateObject();
  Ref<engine::GameObject> r(go);
  e.Destroy(go, 0.5f);
  // 0.4 s stays under the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and passes it.
  e.RunSeconds(0.4f);
  EXPECT_TRUE(r);
  e.RunSeconds(0.2f);
  EXPECT_FALSE(r);
}

TEST(Destroy, DuringIterationOfEveryHook) {
  // Each component destroys the next one's object from inside Update; nothing is freed mid-frame.
  struct Killer : engine::Component {
    Ref<engine::GameObject> victim;
    int* updates;
    void Update() override {
      ++*updates;
      if (auto* v = victim.Get()) engine().Destroy(*v);
    }
  };
  Engine e;
  int updates = 0;
  std::vector<Killer*> ks;
  for (int i = 0; i < 10; ++i) {
    auto& k = e.CreateObject().AddComponent<Killer>();
    k.updates = &updates;
    ks.push_back(&k);
  }
  // Links each object to the next one; the last has no victim, hence the loop stops at index 8.
  for (int i = 0; i + 1 < 10; ++i) ks[i]->victim = ks[i + 1]->gameObject();
  e.Tick(kFrame);
  // An object marked for destruction gets no Update in that same frame, so only 0, 2, 4, 6 and 8
  // run.
  EXPECT_EQ(updates, 5);  // 0 kills 1, 2 kills 3, ...
  // The survivors' victims are gone by now and their refs read empty, so a second frame destroys
  // nothing more.
  e.Tick(kFrame);
  EXPECT_EQ(e.ObjectCount(), 5u);
}

TEST(Destroy, SingleComponent) {
  Trace t;  // outlives the engine, whose teardown still records
  Engine e;
  auto& go = e.CreateObject();
  auto& rec = go.AddComponent<HookRecorder>(t, "r");
  go.AddComponent<Plain>();
  Ref<HookRecorder> r(rec);
  e.Destroy(rec);
  e.Tick(kFrame);
  EXPECT_FALSE(r);
  EXPECT_EQ(go.GetComponent<HookRecorder>(), nullptr);
  EXPECT_NE(go.GetComponent<Plain>(), nullptr);
  EXPECT_EQ(t.lines.back(), "r.OnDestroy");
}

TEST(Destroy, HookThatDestroysMoreAndCreatesChildren) {
  struct Spawner : engine::Component {
    Ref<engine::GameObject> other;
    void OnDestroy() override {
      if (auto* o = other.Get()) engine().Destroy(*o);
      // Both the object destroyed here and the child created here appear while `a` is already
      // being destroyed. The single Tick below must take them too, or the object count would not
      // reach zero.
      engine().CreateObject("orphan", &transform());  // attached to a dying parent
    }
  };
  Engine e;
  auto& a = e.CreateObject("a");
  auto& b = e.CreateObject("b");
  a.AddComponent<Spawner>().other = b;
  e.Destroy(a);
  e.Tick(kFrame);
  EXPECT_EQ(e.ObjectCount(), 0u);
}

TEST(Template, InstantiatesACopyAndAwakesAfterConfiguring) {
  Engine e;
  struct Linked : engine::Component {
    Ref<engine::GameObject> partner;
    bool partnerSetAtAwake = false;
    // Notes whether the partner was already set when Awake ran, which tells apart configuring
    // before Awake and after it.
    void Awake() override { partnerSetAtAwake = static_cast<bool>(partner); }
  };
  engine::Template tmpl("Pair");
  engine::TemplateNode& root = tmpl.Root();
  root.position = {1, 2, 3};
  root.children.push_back(engine::TemplateNode{});
  root.children[0].name = "Child";
  // Points into the `children` vector, so no child may be added after this line: a reallocation
  // would leave the pointer captured below dangling.
  const engine::TemplateNode* childNode = &root.children[0];
  root.components.push_back(engine::ComponentRecipe{
      "Linked", [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<Linked>(); },
      [childNode](engine::Component& c, engine::InstantiateContext& ctx) {
        // The node stands for a different object in each copy. ObjectFor looks up the one made in
        // the current instantiation, so each copy links to its own child and not to a shared one.
        static_cast<Linked&>(c).partner = ctx.ObjectFor(*childNode);
      }});

  // The position given here replaces the root's own {1, 2, 3}; the second call gives none and
  // keeps it.
  auto& a = e.Instantiate(tmpl, {5, 0, 0}, engine::Quat(1, 0, 0, 0));
  auto& b = e.Instantiate(tmpl);
  auto* la = a.GetComponent<Linked>();
  auto* lb = b.GetComponent<Linked>();
  ASSERT_TRUE(la && lb);
  EXPECT_TRUE(la->partnerSetAtAwake);
  EXPECT_EQ(la->partner.Get(), &a.transform().Find("Child")->gameObject());
  EXPECT_EQ(lb->partner.Get(), &b.transform().Find("Child")->gameObject());
  EXPECT_NE(la->partner.Get(), lb->partner.Get());
  EXPECT_EQ(a.transform().Position(), engine::Vec3(5, 0, 0));
  EXPECT_EQ(b.transform().Position(), engine::Vec3(1, 2, 3));
}

TEST(Random, SameSeedSameSequenceAndBounds) {
  engine::Random a(42);
  engine::Random b(42);
  for (int i = 0; i < 1000; ++i) {
    // The two generators are drawn in lockstep, one draw of b for each draw of a, since a skipped
    // draw would shift the rest of the sequence. The integer range excludes its upper bound, while
    // the float range may reach it.
    const int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    const float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    const float v = a.Value();
    EXPECT_EQ(v, b.Value());
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
  engine::Random c(43);
  bool differs = false;
  engine::Random d(42);
  // Two seeds may agree on a single draw by chance, so one difference among ten draws is enough.
  for (int i = 0; i < 10; ++i) differs |= c.NextU32() != d.NextU32();
  EXPECT_TRUE(differs);
}

// A tiny game loop driven by random numbers: two runs with one seed end in the same state.
TEST(Determinism, TwoRunsWithOneSeedAgree) {
  struct Wanderer : engine::Component {
    void Update() override {
      auto& r = engine::Rand();
      transform().Translate({r.Range(-1.0f, 1.0f), 0, r.Range(-1.0f, 1.0f)});
      // One chance in ten per Update, as the range gives 0 to 9. At 50 objects the count test
      // fails first and no number is drawn, which happens at the same point in both runs.
      if (engine().ObjectCount() < 50 && r.Range(0, 10) == 0) engine().CreateObject("spark").AddComponent<Wanderer>();
    }
  };
  auto run = [](std::uint64_t seed) {
    Engine e(engine::EngineOptions{seed});
    e.CreateObject().AddComponent<Wanderer>();
    e.RunFrames(120);
    std::vector<float> out;
    e.ForEachObject([&](engine::GameObject& go) {
      out.push_back(go.transform().Position().x);
      out.push_back(go.transform().Position().z);
    });
    return out;
  };
  // The vectors differ in length if the runs spawn a different number of objects, so this compares
  // the spawning as well as the positions.
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

}  // namespace

namespace {

TEST(GameObject, InstanceIdsAreUniqueAndStable) {
  Engine e;
  auto& a = e.CreateObject("a");
  auto& b = e.CreateObject("b");
  const int idA = a.InstanceId();
  EXPECT_NE(idA, b.InstanceId());
  e.Destroy(a);
  // Frees `a` before the next object is made, so an engine that recycled ids would have this one
  // to hand out again.
  e.Tick(kFrame);
  EXPECT_NE(e.CreateObject("c").InstanceId(), idA);  // never reused
}

}  // namespace

namespace {

TEST(Destroy, ChildAndParentInTheSameFrameInEitherOrder) {
  for (bool childFirst : {true, false}) {
    Trace t;
    Engine e;
    auto& parent = e.CreateObject("p");
    auto& child = e.CreateObject("c", &parent.transform());
    // Only the grandchild records. It is reached through both destroyed ancestors, yet its hooks
    // must run once, whichever of the two was marked first.
    e.CreateObject("g", &child.transform()).AddComponent<HookRecorder>(t, "g");
    e.Tick(kFrame);
    t.lines.clear();
    if (childFirst) {
      e.Destroy(child);
      e.Destroy(parent);
    } else {
      e.Destroy(parent);
      e.Destroy(child);
    }
    e.Tick(kFrame);
    EXPECT_EQ(e.ObjectCount(), 0u);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"g.OnDisable", "g.OnDestroy"}));
  }
}

}  // namespace
