/*
 * Runs a table of rule-breaking snippets as death tests. Each row pairs a callable that breaks one
 * rule with a piece of the message it must leave on standard error, and one parameterised test
 * runs them all. The callable runs in a child process, so its abort does not end the test run.
 * Without SWINGRUN_ASSERTS the table and its helpers drop out, and a single test checks that the
 * macro leaves its condition unevaluated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

// The invariants the engine asserts, each broken on purpose: the build with assertions aborts with the
// file, the line and what went wrong, instead of going on with a broken frame.
namespace {

#ifdef SWINGRUN_ASSERTS

struct Breach {
  // Becomes the last part of the test's name, so it must be unique in the table and hold no spaces
  // or punctuation.
  const char* name;
  std::function<void()> breakIt;
  // Pasted into a regular expression as it stands, so special characters need escaping, as in "1
  // \\+ 1 == 3".
  const char* says;  // a piece of the message on standard error
};

struct TicksInside : engine::Component {
  void Update() override { engine().Tick(1.0f / 60.0f); }
};

struct Host : engine::Component {};

engine::Routine Forever() {
  // Has no end of its own; it only gives a scheduler something to start.
  for (;;) co_await engine::NextFrame{};
}

class Assertions : public testing::TestWithParam<Breach> {};

TEST_P(Assertions, AbortWithTheFileTheLineAndWhatWentWrong) {
  // Starts the child by running the test binary afresh instead of only forking, which matters when
  // other threads may exist. It must be set before EXPECT_DEATH.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // Matches text such as "Foo.cpp:12: assertion failed: " followed by anything and then the row's
  // own piece.
  EXPECT_DEATH(GetParam().breakIt(), std::string("\\.(cpp|h):[0-9]+: assertion failed: .*") + GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Invariants, Assertions,
                         testing::Values(Breach{"TheMacroItself", [] { ENGINE_ASSERT(1 + 1 == 3, "arithmetic broke"); },
                                                "1 \\+ 1 == 3: arithmetic broke"},
                                         Breach{"AFrameInsideAFrame",
                                                [] {
                                                  engine::Engine e;
                                                  e.CreateObject().AddComponent<TicksInside>();
                                                  // Update already runs in the first frame, so the
                                                  // nested Tick aborts there.
                                                  e.RunFrames(3);
                                                },
                                                "Tick called inside a frame"},
                                         Breach{"NotANumberIntoATransform",
                                                [] {
                                                  engine::Engine e;
                                                  // One bad coordinate out of three is enough.
                                                  e.CreateObject().transform().Position(
                                                      engine::Vec3(0.0f, std::nanf(""), 0.0f));
                                                },
                                                "position that is not a finite number"},
                                         Breach{"AnInfiniteScale",
                                                [] {
                                                  engine::Engine e;
                                                  e.CreateObject().transform().LocalScale(
                                                      engine::Vec3(std::numeric_limits<float>::infinity()));
                                                },
                                                "scale that is not a finite number"},
                                         Breach{"AnEmptyRefFollowed",
                                                [] {
                                                  engine::Engine e;
                                                  engine::Ref<Host> ref(&e.CreateObject().AddComponent<Host>());
                                                  // Empties the Ref without waiting for a frame to
                                                  // end, so the access below goes through an empty
                                                  // one.
                                                  e.DestroyImmediateAll();
                                                  (void)ref->gameObject();
                                                },
                                                "through an empty Ref"},
                                         Breach{"ARoutineHostedInAnotherEngine",
                                                [] {
                                                  engine::Engine a;
                                                  engine::Engine b;
                                                  Host& host = a.CreateObject().AddComponent<Host>();
                                                  // The scheduler belongs to b and the host to a.
                                                  b.Routines().Start(Forever(), &host);
                                                },
                                                "hosted by a component of another engine"}),
                         [](const testing::TestParamInfo<Breach>& info) { return info.param.name; });

#else

TEST(Assertions, AreCompiledOutOfReleaseBuilds) {
  int evaluated = 0;
  // If the condition ran, it would raise the counter to 1 and also be false.
  ENGINE_ASSERT(++evaluated == 0, "never evaluated");
  EXPECT_EQ(evaluated, 0);
}

#endif

}  // namespace
