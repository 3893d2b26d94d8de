#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "HudFixture.h"
#include "engine/ui/Canvas.h"
#include "game/ui/TutorialController.h"
#include "game/ui/TutorialStarter.h"
#include "game/ui/Tutorial_HoldToMove.h"
#include "game/ui/Tutorial_Swipe.h"
#include "game/ui/Tutorial_TapToPlay.h"
#include "game/ui/Tutorial_TypeText.h"

using hud_test::kFrame;
using Vantle::UI::Tutorial_TypeText;

namespace {

// --- the controller and the starter on the HUD's screen ------------------------------------------

class TutorialFlowTest : public hud_test::HudTest {
 protected:
  void SetUp() override { NewRun(); }

  // A new run of the game on the same stored profile, with the tutorial layer on the screen. The layer
  // joins the booted screen before any level has ended; the level is then started again, so that the
  // starter sees a level start as it does in the main scene.
  void NewRun() {
    engine.reset();
    Boot();
    engine::Engine& e = *engine;
    {
      engine::Engine::AwakeBatch batch(e);
      Transform* canvas = &e.Find("Canvas")->transform();
      auto& hold = Element("HoldToMove", canvas, {0.5f, 0.3f}, {0.5f, 0.3f}, {300, 100});
      holdItem = &hold.AddComponent<Vantle::UI::Tutorial_HoldToMove>();
      holdItem->hand = Element("Hand", &hold.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80})
                           .GetComponent<engine::RectTransform>();
      auto& type = Element("TypeText", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
      typeItem = &type.AddComponent<Tutorial_TypeText>();
      typeItem->text = &type.AddComponent<engine::Label>();
      auto& controllerGo = e.CreateObject("Tutorial", canvas);
      controller = &controllerGo.AddComponent<Vantle::UI::TutorialController>();
      controller->tutorialItems = {holdItem, typeItem};
      starter = &controllerGo.AddComponent<TutorialStarter>();
      starter->item = holdItem;
    }
    engine->Tick(kFrame);  // the layer's first frame
    GameC::Instance()->RestartLevel();
    engine->RunFrames(3);
  }

  std::vector<int> Passed() { return Data().TutorialData.Passed.Value(); }

  Vantle::UI::Tutorial_HoldToMove* holdItem = nullptr;
  Tutorial_TypeText* typeItem = nullptr;
  Vantle::UI::TutorialController* controller = nullptr;
  TutorialStarter* starter = nullptr;
};

TEST_F(TutorialFlowTest, ThePassedListGrowsByOneZeroAtTheFirstLevelEndOfEachRun) {
  EXPECT_TRUE(Passed().empty());
  GameC::Instance()->LevelEnd(false);
  EXPECT_EQ(Passed(), std::vector<int>{0});
  // Written at once, without the save delay.
  ASSERT_FALSE(shared->dataWrites.empty());
  EXPECT_NE(shared->dataWrites.back().find("\"Passed\":{\"Value\":[0]}"), std::string::npos)
      << shared->dataWrites.back();

  // Restarts and further level ends of the same run add nothing.
  GameC::Instance()->RestartLevel();
  engine->RunFrames(3);
  GameC::Instance()->LevelEnd(true);
  GameC::Instance()->NextLevel();
  engine->RunFrames(3);
  GameC::Instance()->LevelEnd(false);
  EXPECT_EQ(Passed(), std::vector<int>{0});

  NewRun();
  EXPECT_EQ(Passed(), std::vector<int>{0});
  GameC::Instance()->LevelEnd(true);
  EXPECT_EQ(Passed(), (std::vector<int>{0, 0}));
  NewRun();
  EXPECT_EQ(Passed(), (std::vector<int>{0, 0}));
}

TEST_F(TutorialFlowTest, TheStarterShowsTheHintOnTheFirstLevelOfAFreshProfileUntilTheFirstDrag) {
  // The controller hid both items on its first frame; the starter showed one at the level start.
  EXPECT_TRUE(holdItem->gameObject()->ActiveSelf());
  EXPECT_FALSE(typeItem->gameObject()->ActiveSelf());
  Run(1.0f);
  EXPECT_TRUE(holdItem->gameObject()->ActiveSelf());
  InputSystem::Instance()->OnDragAction.Invoke({5.0f, 0.0f});
  EXPECT_FALSE(holdItem->gameObject()->ActiveSelf());

  // A restart before the first level end shows it again; after the first level end, no longer.
  GameC::Instance()->RestartLevel();
  engine->RunFrames(3);
  EXPECT_TRUE(holdItem->gameObject()->ActiveSelf());
  GameC::Instance()->LevelEnd(false);
  EXPECT_FALSE(holdItem->gameObject()->ActiveSelf());
  GameC::Instance()->RestartLevel();
  engine->RunFrames(3);
  EXPECT_FALSE(holdItem->gameObject()->ActiveSelf());

  NewRun();
  EXPECT_FALSE(holdItem->gameObject()->ActiveSelf());
}

// --- the items' own timings ----------------------------------------------------------------------

class TutorialItemTest : public ::testing::Test {
 protected:
  engine::GameObject& Element(const std::string& name, engine::Transform* parent, engine::Vec2 size) {
    auto& go = e.CreateObject(name, parent);
    go.AddComponent<engine::RectTransform>().SizeDelta(size);
    return go;
  }
  engine::Transform& Canvas() {
    if (!canvas) canvas = &e.CreateObject("Canvas").AddComponent<engine::Canvas>();
    return canvas->transform();
  }
  // Runs `seconds` of frames, calling `probe` after each with the time since the start.
  template <class F>
  void Watch(float seconds, F&& probe) {
    const double start = e.Time().time;
    while (e.Time().time - start < seconds - 1e-6) {
      e.Tick(kFrame);
      probe(static_cast<float>(e.Time().time - start));
    }
  }

  engine::Engine e;
  engine::Canvas* canvas = nullptr;
};

TEST_F(TutorialItemTest, HoldToMovePressesSlidesAndReleasesOnItsCycle) {
  auto& go = Element("HoldToMove", &Canvas(), {300, 100});
  auto& item = go.AddComponent<Vantle::UI::Tutorial_HoldToMove>();
  auto* hand = Element("Hand", &go.transform(), {80, 80}).GetComponent<engine::RectTransform>();
  item.hand = hand;
  item.moveTime = 1.0f;
  item.pressTime = 0.2f;
  item.interval = 0.5f;
  go.SetActive(false);
  item.Play();
  EXPECT_TRUE(go.ActiveSelf());

  // The first time in each cycle that the hand reaches each pose, and when each press begins.
  struct Seen {
    std::optional<float> pressing, pressed, left, right, middle, released;
  };
  std::vector<Seen> cycles(2);
  Watch(5.8f, [&](float t) {
    Seen& seen = cycles[t < 2.9f ? 0 : 1];
    const float cycleTime = t < 2.9f ? t : t - 2.9f;
    const float x = hand->Pivot().x;
    const float scale = hand->transform().LocalScale().x;
    EXPECT_FLOAT_EQ(hand->Pivot().y, 0.5f);
    if (!seen.pressing && scale < 1.0f) seen.pressing = cycleTime;
    if (!seen.pressed && scale == 0.8f) seen.pressed = cycleTime;
    if (seen.pressed && !seen.left && x == 0.0f) seen.left = cycleTime;
    if (seen.left && !seen.right && x == 1.0f) seen.right = cycleTime;
    if (seen.right && !seen.middle && x == 0.5f) seen.middle = cycleTime;
    if (seen.middle && !seen.released && scale == 1.0f) seen.released = cycleTime;
  });
  for (const Seen& seen : cycles) {
    ASSERT_TRUE(seen.pressing && seen.pressed && seen.left && seen.right && seen.middle && seen.released);
    // A press begins every 2.9 s: the first step shows its start value in the frame of the repeat.
    EXPECT_NEAR(*seen.pressing, kFrame, 0.5f * kFrame);
    // Each step ends on the frame its time is used up, and the next one starts on a later frame: a
    // step may end up to two frames after the exact time, and the lateness adds up along the chain.
    const float steps[] = {0.2f, 0.7f, 1.7f, 2.2f, 2.4f};
    const std::optional<float> reached[] = {seen.pressed, seen.left, seen.right, seen.middle, seen.released};
    for (int i = 0; i < 5; ++i) {
      EXPECT_GE(*reached[i], steps[i] - 1e-4f) << i;
      EXPECT_LE(*reached[i], steps[i] + 2.0f * static_cast<float>(i + 1) * kFrame + 1e-4f) << i;
    }
    // The hand is back at full size before the rest of 0.5 s is over.
    EXPECT_LT(*seen.released, 2.9f - 0.3f);
  }
}

TEST_F(TutorialItemTest, SwipeSweepsFadingToOneSideThenTheOther) {
  auto& go = Element("Swipe", &Canvas(), {300, 100});
  auto& item = go.AddComponent<Vantle::UI::Tutorial_Swipe>();
  auto& handGo = Element("Hand", &go.transform(), {80, 80});
  auto& image = handGo.AddComponent<engine::Image>();
  auto* rect = handGo.GetComponent<engine::RectTransform>();
  item.hand = &image;
  item.moveTime = 1.0f;
  item.Play();
  EXPECT_FLOAT_EQ(rect->Pivot().x, 0.5f);
  EXPECT_FLOAT_EQ(image.Alpha(), 1.0f);
  float lowestPivot = 1.0f, highestPivot = 0.0f;
  Watch(0.95f, [&](float) {
    lowestPivot = std::min(lowestPivot, rect->Pivot().x);
    highestPivot = std::max(highestPivot, rect->Pivot().x);
    // Half a width to the side is invisible; the middle is opaque.
    EXPECT_NEAR(image.Alpha(), 1.0f - 2.0f * std::abs(rect->Pivot().x - 0.5f), 1e-4f);
  });
  EXPECT_FLOAT_EQ(lowestPivot, 0.0f);
  EXPECT_GT(highestPivot, 0.9f);
}

TEST_F(TutorialItemTest, TapToPlayFlashesTheCircleWhileTheHandIsPressedDeepest) {
  auto& go = Element("TapToPlay", &Canvas(), {300, 300});
  auto& item = go.AddComponent<Vantle::UI::Tutorial_TapToPlay>();
  auto* hand = Element("Hand", &go.transform(), {80, 80}).GetComponent<engine::RectTransform>();
  auto& circle = Element("Circle", &go.transform(), {200, 200}).AddComponent<engine::Image>();
  circle.Color({1, 0, 0, 1});
  item.hand = hand;
  item.circle = &circle;
  item.moveTime = 1.0f;
  item.interval = 0.5f;
  item.Play();
  EXPECT_EQ(circle.Color(), engine::Color(1, 1, 1, 0));
  float deepest = 1.0f, deepestAt = 0.0f, brightest = 0.0f, brightestAt = 0.0f;
  Watch(2.5f, [&](float t) {
    if (t < 0.65f - 1e-4f || (t > 1.35f + 2.0f * kFrame && t < 2.5f - 1e-4f)) {
      EXPECT_EQ(circle.Alpha(), 0.0f) << t;
    }
    if (hand->transform().LocalScale().x < deepest) {
      deepest = hand->transform().LocalScale().x;
      deepestAt = t;
    }
    if (circle.Alpha() > brightest) {
      brightest = circle.Alpha();
      brightestAt = t;
    }
  });
  EXPECT_FLOAT_EQ(deepest, 0.9f);
  EXPECT_FLOAT_EQ(brightest, 1.0f);
  EXPECT_NEAR(deepestAt, 1.0f, 1.5f * kFrame);
  EXPECT_NEAR(brightestAt, 1.0f, 1.5f * kFrame);
  EXPECT_FLOAT_EQ(hand->transform().LocalScale().x, 1.0f);
}

struct TypeCase {
  const char* name;
  Tutorial_TypeText::TimeType type;
  float time;
  std::string caption;
  std::vector<float> times;  // when each character appears
};

class TypeTextTest : public TutorialItemTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeTextTest, TypesOneCharacterAtATime) {
  const TypeCase& c = GetParam();
  auto& go = Element("TypeText", &Canvas(), {300, 100});
  auto& item = go.AddComponent<Tutorial_TypeText>();
  auto& label = go.AddComponent<engine::Label>();
  label.Text(c.caption);
  item.text = &label;
  item.time = c.time;
  item.timeType = c.type;
  item.Play();
  EXPECT_EQ(label.Text(), "");
  std::vector<float> seen;
  std::vector<std::string> texts;
  size_t shown = 0;
  Watch(c.times.empty() ? 0.5f : c.times.back() + 0.5f, [&](float t) {
    if (label.Text().size() != shown) {
      shown = label.Text().size();
      seen.push_back(t);
      texts.push_back(label.Text());
    }
  });
  ASSERT_EQ(seen.size(), c.times.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.times[i], 1.5f * kFrame) << i;
  EXPECT_EQ(label.Text(), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, TypeTextTest,
    ::testing::Values(
        TypeCase{"FullTimeFour", Tutorial_TypeText::TimeType::FullTime, 2.0f, "Drag", {0.5f, 1.0f, 1.5f, 2.0f}},
        TypeCase{"EachChar", Tutorial_TypeText::TimeType::TimeForEachChar, 0.25f, "Go!", {0.25f, 0.5f, 0.75f}},
        TypeCase{"WholeLetters", Tutorial_TypeText::TimeType::TimeForEachChar, 0.2f, "Жми", {0.2f, 0.4f, 0.6f}},
        TypeCase{"Empty", Tutorial_TypeText::TimeType::FullTime, 2.0f, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
