/*
 * Checks how a theme's JSON text turns into colours, fog and light, and how faults in it are
 * reported. One good theme is the base of the cases: With changes or drops a single member, and
 * the text goes either straight to Theme::Parse or into a temporary content folder that
 * ContentCheck::Run goes through. The last test reads the content folder below SWINGRUN_SOURCE_DIR
 * instead, so it depends on the levels and themes kept there as well as on the code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/LayerTable.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Theme.h"
#include "engine/render/ThemeLibrary.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The light's direction has length 2, so scaling it to unit length shows in the result, and fogEnd
// at 140 lies beyond fogStart at 45. There is no music member, because a theme may do without one.
const char* kGood = R"({
  "track": "#F58C73", "trackEdge": "#B3474D", "below": "#40ADDB", "belowIsWater": true, "splash": "#FFFFFF",
  "skyTop": "#619EED", "skyHorizon": [0.86, 0.92, 0.98], "fog": "#DBEBFA", "fogStart": 45, "fogEnd": 140,
  "lightDirection": [0, -2, 0], "lightColor": "#A8A399", "ambientTop": "#6B7085", "ambientBottom": "#423D42",
  "arena": "#F79E82", "accent": "#FFFFFF", "accentDark": "#1F1F24"})";

// The value is JSON text, so a string has to bring its own quotes. An empty value takes the member
// out, and a name the good theme lacks is added, which is how the skyColour case comes about.
std::string With(const std::string& member, const std::string& value) {
  nlohmann::json j = nlohmann::json::parse(kGood);
  if (value.empty()) {
    j.erase(member);
  } else {
    j[member] = nlohmann::json::parse(value);
  }
  return j.dump();
}

TEST(Theme, AGoodThemeReadsItsColoursAndLight) {
  std::string field, error;
  const auto theme = engine::Theme::Parse(std::string(kGood), field, error);
  ASSERT_TRUE(theme) << field << ": " << error;
  EXPECT_NEAR(theme->track.r, 0xF5 / 255.0f, 1e-6f);
  EXPECT_NEAR(theme->skyHorizon.g, 0.92f, 1e-6f);
  EXPECT_FLOAT_EQ(theme->lightDirection.y, -1.0f);  // normalised
  EXPECT_TRUE(theme->music.empty());
}

TEST(Theme, ABadMemberIsRefusedWithItsName) {
  const struct {
    std::string member, value, field, message;
  } cases[] = {
      {"skyTop", R"("#61EED")", "skyTop", "needs a colour"},
      {"track", R"("orange")", "track", "needs a colour"},
      {"below", "[0.2, 1.4, 0.3]", "below", "needs a colour"},
      {"arena", "", "arena", "is missing"},
      {"fogStart", "-3", "fogStart", "needs a number from 0"},
      {"fogEnd", "20", "fogEnd", "must lie beyond fogStart"},
      {"lightDirection", "[0, 1, 0]", "lightDirection", "points down"},
      {"belowIsWater", "1", "belowIsWater", "needs true or false"},
      {"music", R"("../x")", "music", "needs the name of a piece of music"},
      {"skyColour", R"("#000000")", "skyColour", "is not a member of a theme"},
  };
  // Only one member differs from the good theme, so the refusal must come from it: fogEnd at 20,
  // for instance, fails against the 45 still in fogStart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member + " = " + c.value);
    std::string field, error;
    EXPECT_FALSE(engine::Theme::Parse(With(c.member, c.value), field, error));
    EXPECT_EQ(field, c.field);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(Theme, TheCheckNamesTheFileAndFieldOfABadThemeAndTheSceneOfAnUnknownOne) {
  testing_support::TempFolder folder;
  const fs::path root = folder.Path();
  fs::create_directories(root / "themes");
  fs::create_directories(root / "scenes");
  std::ofstream(root / "themes/Good.json") << kGood;
  std::ofstream(root / "themes/Bad.json") << With("fog", R"("#12345G")");
  std::ofstream(root / "themes/Silent.json") << With("music", R"("nope")");
  // The component sits on a child object, so a problem has to give the object as the path
  // Level/Theme.
  auto scene = [](const std::string& theme) {
    return R"({"objects": [{"name": "Level", "children": [{"name": "Theme", "components": [{"type": "LevelTheme",
             "_theme": ")" +
           theme + R"("}]}]}]})";
  };
  std::ofstream(root / "scenes/Level_1.json") << scene("Good");
  std::ofstream(root / "scenes/Level_2.json") << scene("Lava");
  std::ofstream(root / "scenes/Level_3.json") << scene("Bad");
  engine::ComponentRegistry registry;
  engine::RegisterRenderComponents(registry);
  const auto result = engine::ContentCheck::Run(root, registry);
  std::set<std::string> seen;
  for (const auto& p : result.problems) seen.insert(p.file + " | " + p.object + " | " + p.field);
  // A problem in a theme file belongs to no object, which leaves nothing between the two bars.
  EXPECT_TRUE(seen.count("themes/Bad.json |  | fog"));
  EXPECT_TRUE(seen.count("themes/Silent.json |  | music"));
  EXPECT_TRUE(seen.count("scenes/Level_2.json | Level/Theme | LevelTheme._theme"));
  // Bad.json is there but is refused, so a scene naming it is reported just like one naming a
  // theme that has no file.
  EXPECT_TRUE(seen.count("scenes/Level_3.json | Level/Theme | LevelTheme._theme"));
  EXPECT_FALSE(seen.count("scenes/Level_1.json | Level/Theme | LevelTheme._theme"));
}

TEST(Theme, TheShippedLevelsSpreadAtLeastSixThemesThatAllLoad) {
  engine::ComponentRegistry registry;
  engine::LayerTable layers;
  auto library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content", registry, layers);
  engine::ThemeLibrary themes;
  EXPECT_GE(library->LoadThemes(themes), 6);
  for (const auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
  std::set<std::string> used;
  for (int level = 1; level <= 40; ++level) {
    const fs::path file =
        fs::path(SWINGRUN_SOURCE_DIR) / "content/scenes" / ("Level_" + std::to_string(level) + ".json");
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::string name;
    // Only the top level of the scene is searched, so a level's Theme object must stay there and
    // keep its theme in its first component.
    for (const auto& o : doc["objects"]) {
      if (o.value("name", "") == "Theme") name = o["components"][0]["_theme"];
    }
    EXPECT_NE(themes.Find(name), nullptr) << file;
    used.insert(name);
  }
  EXPECT_GE(used.size(), 6u);
}

}  // namespace
