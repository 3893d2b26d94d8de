#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdController.h"
#include "game/analytics/AmplitudeHelper.h"
#include "game/combat/HitParticlesHolder.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelsController.h"
#include "game/hero/InputSystem.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/CoinsForm.h"
#include "game/ui/MenuUI.h"
#include "game/ui/PerfectController.h"
#include "game/util/MonoSingletons.h"

// A class of the generic singleton base, as the game's own ones are written.
class SlotProbe : public MonoSingletons<SlotProbe> {};

namespace {

// One singleton class: how to add an instance to an object, and what its slot answers.
struct SingletonCase {
  std::string name;
  std::function<engine::Component&(engine::GameObject&)> add;
  std::function<engine::Component*()> instance;
};

template <class T>
SingletonCase Case(std::string name, T* (*instance)()) {
  return {std::move(name), [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<T>(); },
          [instance]() -> engine::Component* { return instance(); }};
}

class SingletonSlots : public testing::TestWithParam<SingletonCase> {
 protected:
  // A new instance on an object of its own. It is disabled at once: only its creation and destruction
  // matter here, not what it does on its first frame.
  engine::Component& Add(const char* name) {
    engine::Component& c = GetParam().add(e_.CreateObject(name));
    c.Enabled(false);
    return c;
  }
  engine::Component* Instance() const { return GetParam().instance(); }

  engine::Engine e_;
};

TEST_P(SingletonSlots, TheFirstLiveInstanceHoldsTheSlotAndADestroyedOneIsReplacedInTheSameFrame) {
  EXPECT_EQ(Instance(), nullptr);
  engine::Component& first = Add("first");
  EXPECT_EQ(Instance(), &first);

  // A later instance leaves the slot alone and stays alive.
  engine::Component& second = Add("second");
  EXPECT_EQ(Instance(), &first);
  EXPECT_FALSE(second.IsDestroyed());

  // From the moment it is destroyed the holder no longer answers; one created in the same frame
  // takes over at once and keeps the slot after the frame.
  e_.Destroy(*first.gameObject());
  EXPECT_EQ(Instance(), nullptr);
  engine::Component& third = Add("third");
  EXPECT_EQ(Instance(), &third);
  e_.Tick(1.0f / 60.0f);
  EXPECT_EQ(Instance(), &third);

  Add("fourth");
  e_.Tick(1.0f / 60.0f);
  EXPECT_EQ(Instance(), &third);

  // Destroyed at the end of a frame with no one to follow: the slot reads empty.
  e_.Destroy(*third.gameObject());
  e_.Tick(1.0f / 60.0f);
  EXPECT_EQ(Instance(), nullptr);
}

// Two engines alive at once, as a report's workers or a replay beside a game: each engine's slot holds
// its own instance, whatever the other does, and one engine going leaves the other's slot as it was.
TEST_P(SingletonSlots, TwoEnginesAliveAtOnceEachAnswerTheirOwnInstanceInBothDestructionOrders) {
  for (const bool olderGoesFirst : {true, false}) {
    SCOPED_TRACE(olderGoesFirst ? "the older engine goes first" : "the newer engine goes first");
    auto older = std::make_unique<engine::Engine>();
    engine::Component& a = GetParam().add(older->CreateObject("a"));
    a.Enabled(false);
    auto newer = std::make_unique<engine::Engine>();
    {
      engine::Engine::Scope inNewer(*newer);
      EXPECT_EQ(Instance(), nullptr) << "a new engine starts with an empty slot";
    }
    engine::Component& b = GetParam().add(newer->CreateObject("b"));
    b.Enabled(false);
    {
      engine::Engine::Scope inOlder(*older);
      EXPECT_EQ(Instance(), &a);
    }
    {
      engine::Engine::Scope inNewer(*newer);
      EXPECT_EQ(Instance(), &b);
    }
    // A frame of each: the slot answers within the engine's own frame too.
    older->Tick(1.0f / 60.0f);
    newer->Tick(1.0f / 60.0f);

    auto& going = olderGoesFirst ? older : newer;
    auto& staying = olderGoesFirst ? newer : older;
    engine::Component* stayingInstance = olderGoesFirst ? &b : &a;
    going.reset();
    EXPECT_EQ(Instance(), stayingInstance);
    staying->Tick(1.0f / 60.0f);
    EXPECT_EQ(Instance(), stayingInstance);
    staying.reset();
    engine::Engine::Scope inFixture(e_);
    EXPECT_EQ(Instance(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySingletonClass, SingletonSlots,
                         testing::Values(Case<GameC>("GameC", &GameC::Instance),
                                         Case<LevelsController>("LevelsController", &LevelsController::Instance),
                                         Case<SaveLoadSystem>("SaveLoadSystem", &SaveLoadSystem::Instance),
                                         Case<LevelController>("LevelController", &LevelController::Instance),
                                         Case<HitParticlesHolder>("HitParticlesHolder", &HitParticlesHolder::Instance),
                                         Case<CoinsForm>("CoinsForm", &CoinsForm::Instance),
                                         Case<MenuUI>("MenuUI", &MenuUI::Instance),
                                         Case<PerfectController>("PerfectController", &PerfectController::Instance),
                                         Case<InputSystem>("InputSystem", &InputSystem::Instance),
                                         Case<AmplitudeHelper>("AmplitudeHelper", &AmplitudeHelper::Inctance),
                                         Case<AdController>("AdController", &AdController::Instance),
                                         Case<SlotProbe>("MonoSingletons", &SlotProbe::Instance)),
                         [](const testing::TestParamInfo<SingletonCase>& info) { return info.param.name; });

}  // namespace
