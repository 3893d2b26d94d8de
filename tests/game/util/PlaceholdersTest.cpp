/*
 * Runs Placeholders::Fill over a table of formats with the fixed values 7 and coins, and checks in
 * a separate test that inserted text is left as it is.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/util/Placeholders.h"

namespace {

struct FillCase {
  const char* format;
  const char* expected;
};

class PlaceholdersFill : public testing::TestWithParam<FillCase> {};

TEST_P(PlaceholdersFill, ReplacesNumberedPlacesWithTheirValues) {
  EXPECT_EQ(Placeholders::Fill(GetParam().format, {"7", "coins"}), GetParam().expected);
}

// The digits are read as a number, so {00} means value 0 and gives 7. The twenty nines exceed a
// 64-bit integer and must come back unchanged.
INSTANTIATE_TEST_SUITE_P(Formats, PlaceholdersFill,
                         testing::Values(FillCase{"Level {0}", "Level 7"}, FillCase{"{0} {1}", "7 coins"},
                                         FillCase{"{1}: {0}, again {0}", "coins: 7, again 7"},
                                         FillCase{"tutorial_{0}_started", "tutorial_7_started"},
                                         // Places without a value and other braces stay as written.
                                         FillCase{"{2} {} {x} {0", "{2} {} {x} {0"}, FillCase{"{{0}}", "{7}"},
                                         FillCase{"{00}", "7"},
                                         FillCase{"{99999999999999999999}", "{99999999999999999999}"},
                                         FillCase{"no places", "no places"}, FillCase{"", ""}));

// The first value is itself the text {1}. A second scan of the output would turn the result into
// bb.
TEST(Placeholders, AValueIsNotReadAgainForPlaces) { EXPECT_EQ(Placeholders::Fill("{0}{1}", {"{1}", "b"}), "{1}b"); }

}  // namespace
