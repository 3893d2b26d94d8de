#include <gtest/gtest.h>

#include <memory>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"

namespace {

constexpr float kStep = 0.02f;  // one fixed step a frame

// Counts its frame hooks and passes each on to the base hook, as a subclass that extends its base does.
class CallsTheBase : public engine::Component {
 public:
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;
  void Update() override {
    engine::Component::Update();
    ++updates;
  }
  void FixedUpdate() override {
    engine::Component::FixedUpdate();
    ++fixedUpdates;
  }
  void LateUpdate() override {
    engine::Component::LateUpdate();
    ++lateUpdates;
  }
  void OnCollisionEnter(const engine::Collision& c) override { engine::Component::OnCollisionEnter(c); }
};

// A class that overrides no hook, and a subclass of it that does and calls the inherited one.
class Quiet : public engine::Component {};
class LoudChild : public Quiet {
 public:
  int updates = 0, lateUpdates = 0;
  void Update() override {
    Quiet::Update();
    ++updates;
  }
  void LateUpdate() override {
    Quiet::LateUpdate();
    ++lateUpdates;
  }
};

// A subclass that overrides nothing itself still has its base's hooks.
class Inherits : public CallsTheBase {};

// A hook overridden out of the public view still counts.
class PrivateHooks : public engine::Component {
  void OnTriggerEnter(engine::Collider&) override {}
  void OnCollisionStay(const engine::Collision&) override {}
};

TEST(ComponentHooks, AnOverrideThatCallsTheBaseHookIsCalledEveryFrame) {
  engine::Engine e;
  auto& direct = e.CreateObject().AddComponent<CallsTheBase>();
  auto& child = e.CreateObject().AddComponent<LoudChild>();
  auto& inherited = e.CreateObject().AddComponent<Inherits>();
  for (int i = 0; i < 5; ++i) e.Tick(kStep);
  EXPECT_EQ(direct.updates, 5);
  EXPECT_EQ(direct.fixedUpdates, 5);
  EXPECT_EQ(direct.lateUpdates, 5);
  EXPECT_EQ(child.updates, 5);
  EXPECT_EQ(child.lateUpdates, 5);
  EXPECT_EQ(inherited.updates, 5);
}

TEST(ComponentHooks, AContactCallbackThatCallsTheBaseKeepsBeingHeard) {
  engine::Engine e;
  auto& c = e.CreateObject().AddComponent<CallsTheBase>();
  ASSERT_TRUE(c.HearsCollisionEnter());
  c.OnCollisionEnter(engine::Collision{});
  EXPECT_TRUE(c.HearsCollisionEnter());
}

TEST(ComponentHooks, OnlyTheContactCallbacksAClassOverridesAreHeard) {
  engine::Engine e;
  struct Expect {
    const engine::Component* c;
    bool enter, stay, trigger;
  };
  auto& go = e.CreateObject();
  const Expect cases[] = {
      {&go.AddComponent<Quiet>(), false, false, false},
      {&go.AddComponent<LoudChild>(), false, false, false},
      {&go.AddComponent<CallsTheBase>(), true, false, false},
      {&go.AddComponent<Inherits>(), true, false, false},
      {&go.AddComponent<PrivateHooks>(), false, true, true},
      // Made by the registry, as content makes them.
      {&go.AddComponent(engine::ComponentType<PrivateHooks>("PrivateHooks").Build().make()), false, true, true},
      {&go.AddComponent(engine::ComponentType<Quiet>("Quiet").Build().make()), false, false, false},
      // Built elsewhere, of a type unknown where it is added: every callback is delivered.
      {&go.AddComponent(std::make_unique<Quiet>()), true, true, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].c->HearsCollisionEnter(), cases[i].enter);
    EXPECT_EQ(cases[i].c->HearsCollisionStay(), cases[i].stay);
    EXPECT_EQ(cases[i].c->HearsTriggerEnter(), cases[i].trigger);
  }
}

}  // namespace
