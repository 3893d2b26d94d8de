#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"

// Which engine free functions and statics reach: the one running the code that asks, else the newest
// engine alive, and never one that is gone, whatever order engines are made and destroyed in.
namespace {

using engine::Engine;

struct Order {
  const char* name;
  bool olderGoesFirst;
};

class EngineCurrent : public testing::TestWithParam<Order> {};

TEST_P(EngineCurrent, NeverAnswersAnEngineThatIsGone) {
  ASSERT_EQ(Engine::Current(), nullptr);
  auto older = std::make_unique<Engine>();
  auto newer = std::make_unique<Engine>();
  EXPECT_EQ(Engine::Current(), newer.get());
  Engine* stays = GetParam().olderGoesFirst ? newer.get() : older.get();
  (GetParam().olderGoesFirst ? older : newer).reset();
  EXPECT_EQ(Engine::Current(), stays);
  (GetParam().olderGoesFirst ? newer : older).reset();
  EXPECT_EQ(Engine::Current(), nullptr);
}

// The way a session replaces its engine: the next one is made before the last one goes.
TEST(EngineCurrent, AnEngineReplacedByANewOneLeavesOnlyTheNewOne) {
  auto e = std::make_unique<Engine>();
  for (int i = 0; i < 3; ++i) {
    e = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), e.get());
  }
  e.reset();
  EXPECT_EQ(Engine::Current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, EngineCurrent,
                         testing::Values(Order{"OlderFirst", true}, Order{"NewerFirst", false}),
                         [](const testing::TestParamInfo<Order>& info) { return info.param.name; });

// Records which engine answers inside each of its hooks.
struct Asker : engine::Component {
  std::vector<Engine*>* seen = nullptr;
  void Note() {
    if (seen) seen->push_back(Engine::Current());
  }
  void Awake() override { Note(); }
  void Start() override { Note(); }
  void Update() override { Note(); }
  void OnDestroy() override { Note(); }
};

TEST(EngineCurrent, InsideAnOlderEnginesFrameAndHooksItIsThatEngine) {
  std::vector<Engine*> seen;
  auto older = std::make_unique<Engine>();
  Engine newer;
  Asker& asker = older->CreateObject().AddComponent<Asker>();
  asker.seen = &seen;
  asker.Awake();  // as the engine calls it, but from outside: the newest engine answers
  older->Tick(1.0f / 60.0f);
  older->Destroy(*asker.gameObject());
  older->Tick(1.0f / 60.0f);
  EXPECT_EQ(seen, (std::vector<Engine*>{&newer, older.get(), older.get(), older.get()}));
  EXPECT_EQ(Engine::Current(), &newer);

  // The engine's own destruction runs the last hooks inside it too.
  Asker& last = older->CreateObject().AddComponent<Asker>();
  last.seen = &seen;
  seen.clear();
  const Engine* going = older.get();
  older.reset();
  EXPECT_EQ(seen, std::vector<Engine*>{const_cast<Engine*>(going)});
  EXPECT_EQ(Engine::Current(), &newer);
}

TEST(EngineCurrent, AScopePicksOneOfSeveralLiveEnginesAndEndsWithIt) {
  Engine a;
  Engine b;
  {
    Engine::Scope useA(a);
    EXPECT_EQ(Engine::Current(), &a);
    {
      Engine::Scope useB(b);
      EXPECT_EQ(Engine::Current(), &b);
    }
    EXPECT_EQ(Engine::Current(), &a);
  }
  EXPECT_EQ(Engine::Current(), &b);

  // An engine that goes while another's scope is open leaves no dangling answer behind.
  auto gone = std::make_unique<Engine>();
  {
    Engine::Scope useGone(*gone);
    {
      Engine::Scope useA(a);
      gone.reset();
    }
    EXPECT_EQ(Engine::Current(), &b);
  }
  EXPECT_EQ(Engine::Current(), &b);
}

TEST(EngineCurrent, RandomAndLogLinesWithoutContextBelongToTheRunningEngine) {
  Engine a(engine::EngineOptions{.seed = 3});
  Engine b(engine::EngineOptions{.seed = 3});
  std::vector<std::string> linesA;
  std::vector<std::string> linesB;
  a.GetLogger().AddSink([&](const engine::LogLine& l) { linesA.push_back(l.text); });
  b.GetLogger().AddSink([&](const engine::LogLine& l) { linesB.push_back(l.text); });
  a.GetLogger().SetConsole(false);
  b.GetLogger().SetConsole(false);

  struct Talker : engine::Component {
    void Start() override {
      engine::Log::Info("started");
      drawn = engine::Rand().NextU32();
    }
    std::uint32_t drawn = 0;
  };
  Talker& talker = a.CreateObject().AddComponent<Talker>();
  a.Tick(1.0f / 60.0f);
  EXPECT_EQ(linesA, std::vector<std::string>{"started"});
  EXPECT_TRUE(linesB.empty());
  engine::Random same(3);
  EXPECT_EQ(talker.drawn, same.NextU32());
  // B's source is untouched: its first draw is still the seed's first.
  engine::Random fresh(3);
  EXPECT_EQ(b.GetRandom().NextU32(), fresh.NextU32());
}

// What a class keeps static lives in each engine: a new engine starts from the initial value, and two
// engines alive at once keep their own.
TEST(EngineLocal, EachEngineHasItsOwnValueMadeFromTheInitialOne) {
  static engine::EngineLocal<int> counter{7};
  EXPECT_EQ(counter.Get(), 7);  // no engine: the initial value
  counter = 9;                  // and a write goes nowhere
  EXPECT_EQ(counter.Get(), 7);
  auto a = std::make_unique<Engine>();
  counter = 1;
  {
    Engine b;
    EXPECT_EQ(counter.Get(), 7);
    counter = 2;
    EXPECT_EQ(counter.In(*a), 1);
    EXPECT_EQ(counter.In(b), 2);
  }
  EXPECT_EQ(counter.Get(), 1);
  a.reset();
  Engine c;
  EXPECT_EQ(counter.Get(), 7);
}

}  // namespace
