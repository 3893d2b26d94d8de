/*
 * Checks how house adverts are read from JSON, one text at a time through Parse and a whole folder
 * through Load. A good text fills the creative, with absent optional fields keeping their
 * defaults; a bad one returns false, leaves the creative alone and adds a problem naming what is
 * wrong. Load carries on past a refused file, so the good ones are returned and the refused one is
 * in the problem list. The last case runs Load over the content kept in the source tree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/services/AdCreatives.h"
#include "support/TempFolder.h"

namespace {

using engine::AdCreatives;

TEST(AdCreativesTest, AWholeCreativeReadsEveryFieldAndAShortOneKeepsTheDefaults) {
  std::vector<engine::ContentProblem> problems;
  engine::AdCreative c;
  ASSERT_TRUE(AdCreatives::Parse("Hammer", "ads/Hammer.json", R"({"title": "Smash", "background": [0.1, 0.2, 0.3],
      "text": [1, 0.5, 0, 0.5], "sprite": "ui/coin", "duration": 6, "closeDelay": 2.5})",
                                 c, problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(c.name, "Hammer");
  EXPECT_EQ(c.title, "Smash");
  // Three numbers leave alpha at 1; the text colour gives four, so its 0.5 is kept.
  EXPECT_EQ(c.background, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(c.text, engine::Color(1.0f, 0.5f, 0.0f, 0.5f));
  EXPECT_EQ(c.sprite, "ui/coin");
  EXPECT_FLOAT_EQ(c.duration, 6.0f);
  EXPECT_FLOAT_EQ(c.closeDelay, 2.5f);

  engine::AdCreative plain;
  ASSERT_TRUE(AdCreatives::Parse("Plain", "ads/Plain.json", R"({"title": "Just a title"})", plain, problems));
  EXPECT_EQ(plain.sprite, "");
  EXPECT_FLOAT_EQ(plain.duration, engine::AdCreative{}.duration);
  EXPECT_FLOAT_EQ(plain.closeDelay, engine::AdCreative{}.closeDelay);
}

TEST(AdCreativesTest, ABadCreativeIsRefusedNamingTheFieldAndWhatIsWrong) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // Each row breaks one rule. The two duration limits are separate: 0 lies within 0 to 60 but is
  // refused for not being more than 0, while 61 is outside the range. A closeDelay of 4 is fine by
  // itself and fails against the duration of 3.
  const std::vector<Case> cases = {
      {R"({"title": )", "ads/Bad.json: -: -: malformed JSON at line 1"},
      {R"([1, 2])", "ads/Bad.json: -: -: must be an object"},
      {R"({"background": [0, 0, 0]})", "ads/Bad.json: -: title: is missing"},
      {R"({"title": ""})", "ads/Bad.json: -: title: must be a text that is not empty"},
      {R"({"title": 7})", "ads/Bad.json: -: title: must be a text that is not empty"},
      {R"({"title": "t", "background": [0, 0]})", "ads/Bad.json: -: background: must be 3 or 4 numbers in [0, 1]"},
      {R"({"title": "t", "text": [0, 2, 0]})", "ads/Bad.json: -: text: must be 3 or 4 numbers in [0, 1]"},
      {R"({"title": "t", "text": "white"})", "ads/Bad.json: -: text: must be 3 or 4 numbers in [0, 1]"},
      {R"({"title": "t", "sprite": "../secret"})", "ads/Bad.json: -: sprite: refused: "},
      {R"({"title": "t", "sprite": 3})", "ads/Bad.json: -: sprite: must be a sprite name"},
      {R"({"title": "t", "duration": 0})", "ads/Bad.json: -: duration: must be more than 0 seconds"},
      {R"({"title": "t", "duration": 61})", "ads/Bad.json: -: duration: must be a number of seconds from 0 to 60"},
      {R"({"title": "t", "duration": "5"})", "ads/Bad.json: -: duration: must be a number of seconds from 0 to 60"},
      {R"({"title": "t", "closeDelay": -1})", "ads/Bad.json: -: closeDelay: must be a number of seconds from 0 to 60"},
      {R"({"title": "t", "duration": 3, "closeDelay": 4})", "ads/Bad.json: -: closeDelay: is longer than the advert's"},
      {R"({"title": "t", "colour": [1, 1, 1]})", "ads/Bad.json: -: colour: is not a field of an advert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<engine::ContentProblem> problems;
    engine::AdCreative out;
    // A marker that shows a refused text writes no title into the caller's creative.
    out.title = "untouched";
    EXPECT_FALSE(AdCreatives::Parse("Bad", "ads/Bad.json", c.json, out, problems));
    EXPECT_EQ(out.title, "untouched");
    ASSERT_EQ(problems.size(), 1u);
    // rfind from position 0 tests that the line starts with the expected text, so a row may leave
    // off the tail, as the sprite row does after "refused: ".
    EXPECT_EQ(problems[0].ToString().rfind(c.problem, 0), 0u) << problems[0].ToString();
  }
}

TEST(AdCreativesTest, AFolderLoadsSortedAndARefusedFileLeavesTheOthers) {
  testing_support::TempFolder root;
  std::filesystem::create_directories(root.Path() / "ads");
  auto write = [&](const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream(root.Path() / "ads" / name) << text;
  };
  // Zebra is written first, so the order checked below cannot be the order of writing.
  write("Zebra.json", R"({"title": "Z"})");
  write("Apple.json", R"({"title": "A"})");
  write("Broken.json", R"({"title": "B", "duration": -2})");
  write("notes.txt", "not an advert");
  std::vector<engine::ContentProblem> problems;
  const auto creatives = AdCreatives::Load(root.Path(), problems);
  ASSERT_EQ(creatives.size(), 2u);
  EXPECT_EQ(creatives[0].name, "Apple");
  EXPECT_EQ(creatives[1].name, "Zebra");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "ads/Broken.json");

  problems.clear();
  EXPECT_TRUE(AdCreatives::Load(root.Path() / "nowhere", problems).empty());
  EXPECT_TRUE(problems.empty()) << "a game without house adverts serves the built-in one";
}

TEST(AdCreativesTest, TheShippedCreativesAllLoad) {
  std::vector<engine::ContentProblem> problems;
  const auto creatives = AdCreatives::Load(SWINGRUN_SOURCE_DIR "/content", problems);
  // Non-fatal, so one run lists every problem in the content.
  for (const auto& p : problems) ADD_FAILURE() << p.ToString();
  EXPECT_GE(creatives.size(), 1u);
}

}  // namespace
