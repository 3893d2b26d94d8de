/*
 * Checks the core count against the process's real affinity mask, which one test narrows and puts
 * back, and the parsing of control group quota lines against a table.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <string>

#include "report/UsableCores.h"

namespace {

TEST(UsableCores, FollowsTheAffinityOfTheProcess) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_LE(report::UsableCores(), CPU_COUNT(&all));
  EXPECT_GE(report::UsableCores(), 1);
  // Pinned to one core (as `taskset -c N` does), it counts one, however many the machine has.
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int pinned = report::UsableCores();
  // The old mask is restored before the result is judged, so later tests in this process get all
  // cores back.
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(pinned, 1);
}

// The quota is divided by the period and rounded up: 150000 / 100000 = 1.5 gives 2.
TEST(UsableCores, ReadsAControlGroupsQuota) {
  const struct {
    const char* line;
    std::optional<int> cores;
  } cases[] = {
      {"max 100000", std::nullopt}, {"200000 100000", 2},        {"150000 100000", 2},
      {"50000 100000", 1},          {"", std::nullopt},          {"abc 100000", std::nullopt},
      {"100000 0", std::nullopt},   {"-5 100000", std::nullopt}, {"100000x 100000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(report::CoresOfCpuMax(c.line), c.cores) << '"' << c.line << '"';
}

}  // namespace
