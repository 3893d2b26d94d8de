/*
 * Covers the general helpers: colours, object visibility, Russian plural forms, time and text
 * formatting, random picks, rounding and hierarchy changes. Value tables drive the plural and
 * time-span tests, and the rest call the helpers directly. Tests that use objects or random
 * numbers create an engine first, even where the helper isn't handed one. Random results are
 * checked by properties that hold for any seed, or by enough draws to make a miss negligible.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/util/Extensions.h"

namespace {

using namespace std::chrono_literals;

TEST(Extensions, WithAlphaKeepsTheColour) {
  const engine::Color c = Extensions::WithAlpha({0.2f, 0.4f, 0.6f, 1.0f}, 0.0f);
  EXPECT_EQ(c, engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST(Extensions, ShowAndHideAnObjectOrTheObjectOfAComponent) {
  engine::Engine e;
  auto& go = e.CreateObject();
  struct Part : engine::Component {};
  auto& part = go.AddComponent<Part>();
  // Hiding through a component acts on the object that owns it, so both overloads switch the same
  // flag.
  Extensions::SetInactive(part);
  EXPECT_FALSE(go.ActiveSelf());
  Extensions::SetActive(go);
  EXPECT_TRUE(go.ActiveSelf());
  Extensions::SetInactive(go);
  Extensions::SetActive(part);
  EXPECT_TRUE(go.ActiveSelf());
}

struct DeclCase {
  int number;
  const char* expected;
};

class DeclOfNumTest : public ::testing::TestWithParam<DeclCase> {};

TEST_P(DeclOfNumTest, PicksTheFormByTheLastDigits) {
  EXPECT_EQ(Extensions::DeclOfNum(GetParam().number, "монета", "монеты", "монет"), GetParam().expected);
}

// A last digit of 1 takes the first form, 2 to 4 the second and the rest the third, but 11 to 19
// take the third whatever their last digit: 21 is "монета" while 112 is "монет". Negative numbers
// go by their magnitude. The smallest int is included because its negation doesn't fit in an int.
INSTANTIATE_TEST_SUITE_P(Counts, DeclOfNumTest,
                         ::testing::Values(DeclCase{0, "0 монет"}, DeclCase{1, "1 монета"}, DeclCase{3, "3 монеты"},
                                           DeclCase{5, "5 монет"}, DeclCase{11, "11 монет"}, DeclCase{19, "19 монет"},
                                           DeclCase{21, "21 монета"}, DeclCase{104, "104 монеты"},
                                           DeclCase{112, "112 монет"}, DeclCase{-2, "-2 монеты"},
                                           DeclCase{-15, "-15 монет"},
                                           DeclCase{std::numeric_limits<int>::min(), "-2147483648 монет"}));

TEST(Extensions, DeclOfNumUsesTheGivenFormat) {
  // In the format, {0} stands for the number and {1} for the chosen word, in whatever order they
  // appear.
  EXPECT_EQ(Extensions::DeclOfNum(2, "a", "b", "c", "{1}: {0}!"), "b: 2!");
}

struct SpanCase {
  std::chrono::milliseconds span;
  const char* expected;
};

class FormatedDateTimeTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(FormatedDateTimeTest, ShowsOnlyTheUnitsItNeeds) {
  EXPECT_EQ(Extensions::FormatedDateTime(GetParam().span), GetParam().expected);
}

// The leading unit has no padding, and minutes after hours and seconds get two digits. 49 hours
// and 7 seconds are 2 days, 1 hour, 0 minutes, 7 seconds, so "2:1:00:07". A negative span carries
// one sign in front. The smallest span has no positive counterpart in its own type, so it can't
// simply be negated.
INSTANTIATE_TEST_SUITE_P(Spans, FormatedDateTimeTest,
                         ::testing::Values(SpanCase{5s, "0:05"}, SpanCase{125s, "2:05"},
                                           SpanCase{1h + 2min + 3s, "1:02:03"},
                                           SpanCase{std::chrono::hours(49) + 7s, "2:1:00:07"}, SpanCase{-65s, "-1:05"},
                                           SpanCase{std::chrono::milliseconds::min(), "-106751991167:7:12:55"}));

TEST(Extensions, FormatedDateTimeTakesASeparator) { EXPECT_EQ(Extensions::FormatedDateTime(1h + 5s, " "), "1 00 05"); }

TEST(Extensions, InSecondsCountsFromYearOne) {
  // 62135596800 is the number of seconds from the start of year 1 to the start of 1970, the
  // clock's epoch. Part seconds are dropped: 1999 ms adds 1, not 2.
  EXPECT_EQ(Extensions::InSeconds(std::chrono::system_clock::time_point{}), 62135596800);
  EXPECT_EQ(Extensions::InSeconds(std::chrono::system_clock::time_point{1999ms}), 62135596801);
}

TEST(Extensions, TextHelpers) {
  // Only the first match goes, and the spaces around it stay, hence the double space. An empty
  // search text changes nothing.
  EXPECT_EQ(Extensions::Remove("level 12 of 12", "12"), "level  of 12");
  EXPECT_EQ(Extensions::Remove("abc", "x"), "abc");
  EXPECT_EQ(Extensions::Remove("abc", ""), "abc");
  // Runs of spaces are kept as they are.
  EXPECT_EQ(Extensions::UppercaseWords("tap to  play"), "Tap To  Play");
  EXPECT_EQ(Extensions::UppercaseWords(""), "");
  EXPECT_EQ(Extensions::Print(std::vector<int>{1, 2, 3}), "[ 1, 2, 3 ]");
  EXPECT_EQ(Extensions::Print(std::vector<int>{}), "[  ]");
}

TEST(Extensions, RandomRangeWithoutNeverGivesTheExclusionAndCoversTheRest) {
  engine::Engine e;
  std::set<int> seen;
  // The upper bound is exclusive, so 2 to 6 without 3 leaves 2, 4 and 5. With 400 draws, missing
  // one of the three by chance is practically impossible.
  for (int i = 0; i < 400; ++i) {
    const int v = Extensions::RandomRangeWithout(2, 6, 3);
    ASSERT_TRUE(v >= 2 && v < 6 && v != 3) << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 4, 5}));
  // An exclusion at the top of the range is outside it: every value stays reachable.
  seen.clear();
  for (int i = 0; i < 400; ++i) seen.insert(Extensions::RandomRangeWithout(0, 3, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(Extensions, EmptyListsAreHandled) {
  engine::Engine e;
  engine::LogCapture log;
  const std::vector<int> empty;
  // An empty list gives a default-constructed element and logs an error, whereas the index helpers
  // answer -1.
  EXPECT_EQ(Extensions::GetRandom(empty), 0);
  EXPECT_TRUE(log.Contains("GetRandom: the list is empty", engine::LogLevel::Error));
  EXPECT_EQ(Extensions::GetRandomIndex(empty), -1);
  EXPECT_EQ(Extensions::GetRandomIndexWithout(empty, 0), -1);
  // Excluding the only element leaves nothing to pick, so index 0 comes back anyway, with a
  // warning. Callers can't rely on the exclusion for a list of one.
  EXPECT_EQ(Extensions::GetRandomIndexWithout(std::vector<int>{7}, 0), 0);
  EXPECT_TRUE(log.Contains("RandomRangeWithout: every value of the range is excluded", engine::LogLevel::Warning));
}

TEST(Extensions, ShuffleKeepsTheElements) {
  engine::Engine e;
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
  Extensions::Shuffle(list);
  // A multiset ignores order but counts duplicates, so a lost or doubled element shows up whatever
  // order the shuffle made.
  std::multiset<int> after(list.begin(), list.end());
  EXPECT_EQ(after, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(Extensions, RandomBoolAndSignObeyClampedProbabilities) {
  engine::Engine e;
  for (int i = 0; i < 50; ++i) {
    // -1 acts like probability 0, so true never comes. For RandomSign the probability is that of
    // the negative sign, which is why 0 gives 1.
    EXPECT_FALSE(Extensions::RandomBool(-1.0f));
    EXPECT_EQ(Extensions::RandomSign(0.0f), 1);
  }
}

TEST(Extensions, RoundingIsComponentWiseAndSaturates) {
  // Halves go to the even neighbour: 2.5 becomes 2 and -1.5 becomes -2.
  EXPECT_EQ(Extensions::RoundToInt(engine::Vec2(2.5f, -1.5f)), glm::ivec2(2, -2));
  EXPECT_EQ(Extensions::FloorToInt(engine::Vec3(-0.5f, 1.9f, 3.0f)), glm::ivec3(-1, 1, 3));
  EXPECT_EQ(Extensions::CeilToInt(engine::Vec3(-0.5f, 1.1f, 1e30f)), glm::ivec3(0, 2, std::numeric_limits<int>::max()));
  // NaN becomes 0 and values too large for an int stop at its limits. A plain cast of either would
  // be undefined behaviour.
  EXPECT_EQ(Extensions::RoundToInt(engine::Vec2(std::numeric_limits<float>::quiet_NaN(), -1e30f)),
            glm::ivec2(0, std::numeric_limits<int>::min()));
  EXPECT_EQ(Extensions::Abs(engine::Vec3(-1, 2, -3)), engine::Vec3(1, 2, 3));
  EXPECT_EQ(Extensions::WithY(engine::Vec3(1, 2, 3), 9), engine::Vec3(1, 9, 3));
}

TEST(Extensions, HierarchyHelpers) {
  engine::Engine e;
  auto& root = e.CreateObject("root");
  auto& mid = e.CreateObject("mid", &root.transform());
  auto& leaf = e.CreateObject("leaf", &mid.transform());
  EXPECT_EQ(Extensions::GetParentsCount(leaf.transform()), 2);
  EXPECT_EQ(Extensions::GetParentsCount(root.transform()), 0);

  auto& other = e.CreateObject("other");
  other.transform().Position({5, 6, 7});
  other.transform().EulerAngles({0, 90, 0});
  // Besides changing the parent, this clears the local position and rotation, so the object lands
  // exactly on its new parent and its earlier world placement is lost.
  Extensions::SetToParent(other.transform(), &leaf.transform());
  EXPECT_EQ(other.transform().Parent(), &leaf.transform());
  EXPECT_EQ(other.transform().LocalPosition(), engine::Vec3(0.0f));
  EXPECT_EQ(other.transform().LocalRotation(), engine::Quat(1, 0, 0, 0));

  // "other" now hangs below "leaf", so removing the children of "mid" takes both away while "mid"
  // stays. The objects are looked up only after a tick, by which time the removal must be
  // complete.
  Extensions::DestroyAllChild(mid.transform());
  e.Tick(1.0f / 60.0f);
  EXPECT_EQ(e.Find("leaf"), nullptr);
  EXPECT_EQ(e.Find("other"), nullptr);
  EXPECT_NE(e.Find("mid"), nullptr);
}

}  // namespace
