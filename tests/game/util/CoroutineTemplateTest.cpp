/*
 * These tests start routines through the coroutine helpers on a real engine, advance its clock by
 * hand and compare what the callbacks recorded. A starting call may deliver values before it
 * returns, so checks placed before the first tick look at that synchronous part, and checks after
 * a tick look at what later frames add. The fixture's engine, host component and two recording
 * lists are shared by the helpers, and GoogleTest builds them afresh for each test. The chain
 * tests at the end add a text log, because there the order of steps matters more than the values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/util/CoroutineTemplate.h"

namespace {

// Tolerances of two frames, about 0.033 s, allow for waits that can end only on a frame boundary.
// Products such as a frame number times kFrame give seconds as long as RunSeconds steps at this
// same rate.
constexpr float kFrame = 1.0f / 60.0f;
using CT = CoroutineTemplate;

struct Host : engine::Component {};

// One delivered value and the frame it came in.
struct Sample {
  float value;
  std::uint64_t frame;
};

class CoroutineTemplateTest : public ::testing::Test {
 protected:
  // Still 0 until the first tick, so anything recorded at frame 0 was delivered inside the
  // starting call.
  std::uint64_t Frame() const { return e.Time().frameCount; }
  // The callback holds `this` and appends to the fixture's list, so two routines given Record() in
  // one test mix their values in `samples`.
  std::function<void(float)> Record() {
    return [this](float v) { samples.push_back({v, Frame()}); };
  }
  std::function<void()> MarkEnd() {
    return [this] { ends.push_back(Frame()); };
  }
  std::vector<float> Values() const {
    std::vector<float> out;
    for (auto& s : samples) out.push_back(s.value);
    return out;
  }

  // Must stay declared before `host`, whose initialiser creates an object in it; members are
  // initialised in declaration order.
  engine::Engine e;
  Host& host = e.CreateObject("host").AddComponent<Host>();
  std::vector<Sample> samples;
  std::vector<std::uint64_t> ends;
};

TEST_F(CoroutineTemplateTest, LerpRunsFromZeroInsideTheCallToExactlyOneThenEnds) {
  auto item = CT::LerpCoroutine(host, 0.2f, Record(), MarkEnd());
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].value, 0.0f);
  EXPECT_EQ(samples[0].frame, 0u);
  e.RunSeconds(0.5f);
  // 0.2 s at 60 frames a second is 12 steps after the initial zero; the bound leaves room for one
  // sample fewer through rounding.
  ASSERT_GE(samples.size(), 12u);
  EXPECT_EQ(samples.back().value, 1.0f);
  for (size_t i = 1; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].frame, samples[i - 1].frame + 1) << "one value per frame";
    EXPECT_GT(samples[i].value, samples[i - 1].value);
  }
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], samples.back().frame);
  // The routine outlives onEnd by its pause, which is at least one frame.
  EXPECT_FALSE(item->Coroutine().IsRunning());
}

TEST_F(CoroutineTemplateTest, LerpEndsAFrameAfterOnEndEvenWithoutAPause) {
  auto item = CT::LerpCoroutine(host, 0.0f, Record(), MarkEnd());
  // With no duration the end value and onEnd both come inside the call, yet the routine counts as
  // running until the next tick.
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_TRUE(item->Coroutine().IsRunning());
  e.Tick(kFrame);
  EXPECT_FALSE(item->Coroutine().IsRunning());
}

// `only` is the single value the callback may receive for that duration and direction.
struct ZeroTimeCase {
  const char* name;
  float time;
  bool pingPong;
  float only;
};

class LerpZeroTimeTest : public CoroutineTemplateTest, public ::testing::WithParamInterface<ZeroTimeCase> {};

TEST_P(LerpZeroTimeTest, DeliversOnlyTheEndValue) {
  const auto& c = GetParam();
  // As the tests here use them, the settings are in order: call once before the delay, delay,
  // ping-pong, repeat, pause between passes, and curve.
  CT::LerpCoroutine(host, c.time, Record(), MarkEnd(), CT::Settings(false, 0, c.pingPong, false, 0, nullptr));
  // The extra frames show that nothing arrives late; the list and the end mark must still hold one
  // entry each.
  e.RunFrames(3);
  EXPECT_EQ(Values(), std::vector<float>{c.only});
  EXPECT_EQ(ends, std::vector<std::uint64_t>{0});
}

// NaN has its own row because every ordered comparison with it is false, so a test such as `time
// <= 0` would let it through. Ping-pong expects 0, since its end value is that of the way back.
INSTANTIATE_TEST_SUITE_P(Times, LerpZeroTimeTest,
                         ::testing::Values(ZeroTimeCase{"Zero", 0.0f, false, 1.0f},
                                           ZeroTimeCase{"Negative", -1.0f, false, 1.0f},
                                           ZeroTimeCase{"ZeroPingPong", 0.0f, true, 0.0f},
                                           ZeroTimeCase{"NaN", std::numeric_limits<float>::quiet_NaN(), false, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoroutineTemplateTest, PingPongRisesToOneAndFallsBackToExactlyZero) {
  CT::LerpCoroutine(host, 0.1f, Record(), MarkEnd(), CT::Settings(false, 0, true, false, 0, nullptr));
  e.RunSeconds(0.5f);
  const auto values = Values();
  auto top = std::find(values.begin(), values.end(), 1.0f);
  ASSERT_NE(top, values.end());
  // The first range stops short of the peak and the second starts on it, so the peak is also
  // compared with the first falling value.
  EXPECT_TRUE(std::is_sorted(values.begin(), top));
  EXPECT_TRUE(std::is_sorted(top, values.end(), std::greater<>()));
  EXPECT_EQ(values.back(), 0.0f);
  // The turn comes in the frame the forward pass ended.
  const auto turn = static_cast<size_t>(top - values.begin());
  // Subtracting one is valid because the first value is 0, which puts the peak at index 1 or
  // later.
  EXPECT_EQ(samples[turn].frame, samples[turn - 1].frame + 1);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], samples.back().frame);
}

TEST_F(CoroutineTemplateTest, RepeatStartsEachPassAPauseAfterTheLastEndAndNeverRepeatsTheDelay) {
  std::vector<double> passStarts;
  std::vector<double> endTimes;
  CT::LerpCoroutine(
      host, 0.1f,
      [&](float v) {
        // An exact zero marks the start of a pass only because ping-pong is off here; a falling
        // pass would end on zero as well.
        if (v == 0.0f) passStarts.push_back(e.Time().time);
      },
      [&] { endTimes.push_back(e.Time().time); }, CT::Settings(false, 0.3f, false, true, 0.5f, nullptr));
  e.RunSeconds(2.5f);
  ASSERT_GE(passStarts.size(), 3u);
  ASSERT_GE(endTimes.size(), 3u);
  EXPECT_NEAR(passStarts[0], 0.3, 2 * kFrame);
  // Measured from the end of one pass to the start of the next, so the gap is the 0.5 s pause
  // alone. With the 0.3 s delay repeated it would be 0.8. Passes start at about 0.3, 0.9, 1.5 and
  // 2.1 s.
  for (size_t i = 1; i < passStarts.size(); ++i) EXPECT_NEAR(passStarts[i] - endTimes[i - 1], 0.5, 2 * kFrame);
}

TEST_F(CoroutineTemplateTest, InvokeOnceBeforeDelayDeliversZeroThenWaits) {
  CT::LerpCoroutine(host, 0.1f, Record(), {}, CT::Settings(true, 0.5f, false, false, 0, nullptr));
  EXPECT_EQ(Values(), std::vector<float>{0.0f});
  // 0.45 s is still inside the 0.5 s delay; the next 0.1 s carries the clock past it.
  e.RunSeconds(0.45f);
  EXPECT_EQ(samples.size(), 1u);
  e.RunSeconds(0.1f);
  ASSERT_GE(samples.size(), 2u);
  // The early call does not count as the lerp's first value: zero is delivered again when the
  // delay is over.
  EXPECT_EQ(samples[1].value, 0.0f);
  EXPECT_NEAR(samples[1].frame * kFrame, 0.5f, 2 * kFrame);
}

TEST_F(CoroutineTemplateTest, InvokeOnceBeforeDelayWithoutADelayAddsNothing) {
  CT::LerpCoroutine(host, 0.1f, Record(), {}, CT::Settings(true, 0.0f, false, false, 0, nullptr));
  const auto with = Values();
  // No tick happens between the two calls, so the first routine cannot add to the list once it is
  // cleared.
  samples.clear();
  CT::LerpCoroutine(host, 0.1f, Record());
  EXPECT_EQ(with, Values());
  EXPECT_EQ(with, std::vector<float>{0.0f});
}

TEST_F(CoroutineTemplateTest, TypedLerpsFollowTheCurveUnclamped) {
  // A curve that overshoots its end carries the value past `to`.
  auto overshoot = std::make_shared<ResponseCurve>(std::vector<ResponseCurve::Key>{{0, 0, 0, 0}, {1, 1.5f, 0, 0}});
  std::vector<float> floats;
  CT::LerpCoroutine(
      host, 0.0f, 10.0f, 20.0f, [&](float v) { floats.push_back(v); }, {},
      CT::Settings(false, 0, false, false, 0, overshoot));
  // The curve ends at 1.5, so the value is 10 + (20 - 10) * 1.5 = 25. Zero duration leaves just
  // this end value.
  EXPECT_EQ(floats, std::vector<float>{25.0f});

  engine::Quat last;
  CT::LerpCoroutine(host, 0.1f, engine::Quat(1, 0, 0, 0), engine::EulerToQuat({0, 90, 0}),
                    std::function<void(engine::Quat)>([&](engine::Quat q) {
                      // Checked on each delivered rotation: a plain component-wise mix would
                      // shrink to about 0.92 halfway through a 90 degree turn.
                      EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
                      last = q;
                    }));
  e.RunSeconds(0.2f);
  EXPECT_NEAR(engine::QuatToEuler(last).y, 90.0f, 1e-3f);
}

TEST_F(CoroutineTemplateTest, EaseInOutCurveIsFlatAtBothEnds) {
  auto curve = CT::EaseInOutCurve();
  // The expected shape is 3k² - 2k³, for example 0.1875 - 0.03125 = 0.15625 at k = 0.25. Outside 0
  // to 1 the curve holds its end values.
  for (float k : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_NEAR(curve->Evaluate(k), 3 * k * k - 2 * k * k * k, 1e-6f);
  EXPECT_EQ(curve->Evaluate(2.0f), 1.0f);
  EXPECT_EQ(curve->Evaluate(-1.0f), 0.0f);
  EXPECT_NE(CT::LinearCurve(), CT::LinearCurve());  // every access is a new curve
}

TEST_F(CoroutineTemplateTest, ChangeAlphaKeepsTheColourItHadAtTheCall) {
  auto& image = e.CreateObject("image").AddComponent<engine::Image>();
  image.Color({0.2f, 0.4f, 0.6f, 1.0f});
  CT::ChangeAlpha(host, 0.1f, image, 0.0f);
  image.Color({1.0f, 1.0f, 1.0f, 1.0f});  // changed after the call: the lerp started from the old colour
  e.RunSeconds(0.2f);
  EXPECT_EQ(image.Color(), engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(CoroutineTemplateTest, ChangeColorOfADestroyedGraphicIsHarmless) {
  auto& go = e.CreateObject("image");
  auto& image = go.AddComponent<engine::Image>();
  CT::ChangeColor(host, 0.3f, image, engine::Color::Red(), MarkEnd());
  // The routine runs on `host`, not on the image's object, so it goes on after its target is gone
  // and still reports its end.
  e.Destroy(go);
  e.RunSeconds(0.5f);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(CoroutineTemplateTest, MoveAlongOneAxisLeavesTheOthersToWhoeverMovesThem) {
  auto& box = e.CreateObject("box");
  CT::MoveTo(host, box, {0, 10, 0}, 0.2f, CT::Axis::Y);
  bool checked = false;
  // An interval of 0 calls back once a frame with a growing index. It writes back the y it reads,
  // so x and z survive only if the move leaves them alone.
  CT::RepeatCoroutine(host, 0.0f, [&](int i) {
    box.transform().Position({static_cast<float>(i), box.transform().Position().y, 5.0f});
    checked = true;
  });
  e.RunSeconds(0.3f);
  ASSERT_TRUE(checked);
  const engine::Vec3 p = box.transform().Position();
  EXPECT_FLOAT_EQ(p.y, 10.0f);
  EXPECT_FLOAT_EQ(p.z, 5.0f);
  // 0.3 s is about 18 frames, so the index has passed 10 by then.
  EXPECT_GT(p.x, 10.0f);
}

TEST_F(CoroutineTemplateTest, RotateAlongOneAxisHoldsTheOthersAtTheirStartAngles) {
  auto& box = e.CreateObject("box");
  box.transform().EulerAngles({10, 0, 20});
  CT::Rotate(host, 0.2f, box, engine::Vec3(0, 60, 0), CT::Axis::Y);
  // Unlike a move along one axis, the rotation writes all three angles, so these 45s are
  // overwritten by the 10 and 20 read at the call.
  box.transform().EulerAngles({45, 0, 45});  // turned by someone else after the call
  e.RunSeconds(0.3f);
  const engine::Vec3 a = box.transform().EulerAngles();
  EXPECT_NEAR(a.x, 10, 1e-3f);
  EXPECT_NEAR(a.y, 60, 1e-3f);
  EXPECT_NEAR(a.z, 20, 1e-3f);
}

TEST_F(CoroutineTemplateTest, ScaleAndLocalMovesDriveTheHostsOwnObjectByDefault) {
  auto& parent = e.CreateObject("parent");
  parent.transform().Position({100, 0, 0});
  // The parent's offset tells the two spaces apart: a move to (1, 2, 3) in world space would leave
  // the local x at -99.
  host.transform().SetParent(&parent.transform(), false);
  CT::ScaleTo(host, {2, 3, 4}, 0.1f, CT::Axis::XZ);
  CT::MoveTo(host, 0.1f, 1.0f, 2.0f, 3.0f, CT::Axis::ALL, CT::Space::Local);
  e.RunSeconds(0.2f);
  EXPECT_EQ(host.transform().LocalScale(), engine::Vec3(2, 1, 4));
  EXPECT_EQ(host.transform().LocalPosition(), engine::Vec3(1, 2, 3));
}

TEST_F(CoroutineTemplateTest, AnAxisOutsideTheNamedOnesDrivesNothing) {
  auto& box = e.CreateObject("box");
  box.transform().Position({1, 2, 3});
  // Zero duration would finish a valid move inside the call, so an unchanged position means that
  // no axis was driven.
  CT::MoveTo(host, box, {9, 9, 9}, 0.0f, static_cast<CT::Axis>(42));
  e.Tick(kFrame);
  EXPECT_EQ(box.transform().Position(), engine::Vec3(1, 2, 3));
}

TEST_F(CoroutineTemplateTest, CountedRepeatWaitsBeforeEachCallThenEnds) {
  std::vector<std::pair<int, double>> calls;
  std::vector<double> endAt;
  CT::RepeatCoroutine(
      host, 3, 1.0f,
      [&](int i) {
        calls.push_back({i, e.Time().time});
      },
      [&] { endAt.push_back(e.Time().time); });
  EXPECT_TRUE(calls.empty());
  e.RunSeconds(3.5f);
  ASSERT_EQ(calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].first, i);
    EXPECT_NEAR(calls[i].second, i + 1.0, 2 * kFrame);
  }
  ASSERT_EQ(endAt.size(), 1u);
  // Exact equality holds because the end comes in the same frame as the last call, with no wait
  // after it.
  EXPECT_EQ(endAt[0], calls.back().second);
}

TEST_F(CoroutineTemplateTest, CountedRepeatOfNothingEndsInsideTheCall) {
  CT::RepeatCoroutine(
      host, 0, 1.0f, [](int) { FAIL(); }, MarkEnd());
  // Frame 0 shows that the 1 s interval is not waited out when the count is zero.
  EXPECT_EQ(ends, std::vector<std::uint64_t>{0});
}

TEST_F(CoroutineTemplateTest, RandomRepeatActsBeforeEachWaitWithinTheRange) {
  std::vector<double> at;
  CT::RepeatCoroutine(
      host, 4, engine::Vec2(0.2f, 0.4f), [&](int) { at.push_back(e.Time().time); }, MarkEnd());
  EXPECT_EQ(at.size(), 1u);  // the first call comes inside the starting call
  e.RunSeconds(2.0f);
  ASSERT_EQ(at.size(), 4u);
  // Four calls have three waits between them, at most about 1.2 s, so 2 s is enough. The upper
  // bound allows for a wait running on to the next frame.
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.2 - 1e-6);
    EXPECT_LE(at[i] - at[i - 1], 0.4 + 2 * kFrame);
  }
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(CoroutineTemplateTest, EndlessRepeatRunsUntilStopped) {
  std::vector<int> seen;
  auto item = CT::RepeatCoroutine(host, 0.5f, [&](int i) { seen.push_back(i); });
  EXPECT_EQ(seen, std::vector<int>{0});
  e.RunSeconds(1.1f);
  // Calls fall at about 0, 0.5 and 1.0 s, all within the 1.1 s.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  item->Stop();
  e.RunSeconds(2.0f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CoroutineTemplateTest, DelaysCallAfterTheirWait) {
  std::vector<std::string> log;
  CT::DoAfterNextFrameCoroutine(host, [&] { log.push_back("next@" + std::to_string(Frame())); });
  CT::WaitAndDoCoroutine(host, 0.25f, [&] { log.push_back("late"); });
  EXPECT_TRUE(log.empty());
  e.Tick(kFrame);
  EXPECT_EQ(log, std::vector<std::string>{"next@1"});
  e.RunSeconds(0.3f);
  EXPECT_EQ(log.back(), "late");
}

// A second engine made after the fixture's, never ticked: the newest, which Engine::Current() answers
// outside a frame. The fixture's routines still run on their own host's clock and random source.
TEST_F(CoroutineTemplateTest, RoutinesRunOnTheirHostsEngineWhileANewerOneIsAlive) {
  engine::Engine newer;
  CT::LerpCoroutine(host, 0.2f, Record(), MarkEnd());
  std::vector<double> at;
  CT::RepeatCoroutine(host, engine::Vec2(0.2f, 0.4f), [&](int) { at.push_back(e.Time().time); });
  e.RunSeconds(1.0f);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(samples.back().value, 1.0f);
  EXPECT_NEAR(static_cast<double>(ends[0]) * kFrame, 0.2, 2 * kFrame);
  // With waits of 0.4 s the calls come at 0, 0.4 and 0.8; with waits of 0.2 s there are up to six
  // by 1.0 s.
  ASSERT_GE(at.size(), 3u);
  EXPECT_LE(at.size(), 6u);
  // The random waits came from the host's engine: the newer engine's source is untouched.
  engine::Random fresh(newer.GetRandom().GetSeed());
  // A generator with the same seed gives the same first number only if the newer engine's has
  // drawn none yet.
  EXPECT_EQ(newer.GetRandom().NextU32(), fresh.NextU32());
}

TEST_F(CoroutineTemplateTest, AHostThatGoesAwayEndsItsRoutines) {
  auto& other = e.CreateObject("other").AddComponent<Host>();
  auto item = CT::LerpCoroutine(other, 1.0f, Record(), MarkEnd());
  // Deactivating the host's object ends the routine without calling onEnd, so nothing that depends
  // on the end callback will run.
  other.gameObject()->SetActive(false);
  e.RunSeconds(1.5f);
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(item->Coroutine().IsRunning());
}

// --- chains ------------------------------------------------------------------------------------

class ChainTest : public CoroutineTemplateTest {
 protected:
  // A step of `time` seconds that logs its start and its end.
  CT::ChainItem Step(bool head, const std::string& name, float time) {
    // `head` decides whether the step starts in this call or waits to be reached through a chain.
    // The name is captured by value because the callbacks run after this helper has returned.
    return CT::LerpCoroutine(
        host, head, time,
        [this, name](float v) {
          if (v == 0.0f) log.push_back(name + ":start@" + std::to_string(Frame()));
        },
        [this, name] { log.push_back(name + ":end@" + std::to_string(Frame())); });
  }
  std::vector<std::string> log;
};

TEST_F(ChainTest, ElementsRunStrictlyOneAfterAnother) {
  auto head = Step(true, "a", 0.05f);
  // Then returns the item just added, so the calls link a to b to c, and `tail` is c, two parents
  // away from the head.
  auto tail = head->Then(Step(false, "b", 0.05f))->Then(Step(false, "c", 0.05f));
  ASSERT_NE(tail->ParrentCoroutine(), nullptr);
  EXPECT_EQ(tail->ParrentCoroutine()->NextCoroutine(), tail);
  EXPECT_EQ(tail->ParrentCoroutine()->ParrentCoroutine(), head);
  head.reset();  // the running chain keeps itself alive
  e.RunSeconds(1.0f);
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "a:start@0");
  // The cuts drop the frame numbers: seven characters keep "a:start" and five keep "a:end".
  const std::vector<std::string> order{log[0].substr(0, 7), log[1].substr(0, 5), log[2].substr(0, 7),
                                       log[3].substr(0, 5), log[4].substr(0, 7), log[5].substr(0, 5)};
  EXPECT_EQ(order, (std::vector<std::string>{"a:start", "a:end", "b:start", "b:end", "c:start", "c:end"}));
}

TEST_F(ChainTest, ElementsMadeWithoutTheHeadFlagWaitForTheirTurn) {
  auto later = Step(false, "x", 0.05f);
  e.RunSeconds(0.5f);
  EXPECT_TRUE(log.empty());
}

TEST_F(ChainTest, StoppingTheHeadLetsItsStepFinishAndStartsNothingMore) {
  auto head = Step(true, "a", 0.2f);
  head->Then(Step(false, "b", 0.05f));
  e.RunSeconds(0.05f);
  // Stopped 0.05 s into a step of 0.2 s: "a" still logs its end, and "b" is never started.
  head->Stop();
  e.RunSeconds(1.0f);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].substr(0, 5), "a:end");
}

TEST_F(ChainTest, ThenStopsARunningRoutineAndRunsItAfreshInItsTurn) {
  std::vector<int> seen;
  auto repeat = CT::RepeatCoroutine(host, 2, 0.1f, [&](int i) { seen.push_back(i); });
  auto head = Step(true, "a", 0.3f);
  head->Then(repeat);
  EXPECT_FALSE(repeat->Coroutine().IsRunning());
  // Left running, the repeat would have called at about 0.1 and 0.2 s. Chained, it waits for "a"
  // to end at 0.3 s and then counts from 0 again.
  e.RunSeconds(0.25f);
  EXPECT_TRUE(seen.empty());
  e.RunSeconds(0.5f);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST_F(ChainTest, ChainingNothingKeepsTheChainGoing) {
  auto head = Step(true, "a", 0.05f);
  head->Then(std::shared_ptr<CoroutineItem>())->Then(Step(false, "b", 0.05f));
  e.RunSeconds(0.5f);
  // Four lines are the start and end of both steps, so "b" was attached and reached even though an
  // empty item was chained before it.
  EXPECT_EQ(log.size(), 4u);
}

}  // namespace
