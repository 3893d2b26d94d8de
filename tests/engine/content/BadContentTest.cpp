/*
 * Feeds faulty JSON text to the content library and checks that parsing yields a null template and
 * records an exact problem line. One parameterised test body serves two tables, one for template
 * files and one for scene files, with a flag in each case choosing the parser. The fixture
 * supplies a fresh library with a loaded layer table, so problems from one case cannot satisfy
 * another. A separate test covers extreme nesting, whose input is generated instead of written
 * out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LoaderFixture.h"

namespace content_test {
namespace {

// Each refused file gives exactly the problem lines it should: file, object path, field, what is wrong.
struct BadCase {
  // Becomes part of the test's name through CaseName, so it must stay unique within its table even
  // after punctuation is replaced.
  const char* what;
  bool scene;  // a scene file rather than a template file
  // The file's whole content, handed to the parser as text; no file named bad.json is written.
  const char* text;
  const char* expected;  // one of the problem lines
};

class BadContentTest : public LoaderFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContentTest, IsRefusedWithAClearMessage) {
  const BadCase& c = GetParam();
  // Both parsers return a TemplatePtr, so one check for null covers either kind. The name passed
  // in is what the expected lines begin with.
  engine::TemplatePtr made =
      c.scene ? library->ParseScene("bad.json", c.text) : library->ParseTemplate("bad.json", c.text);
  EXPECT_EQ(made, nullptr);
  bool found = false;
  // One exact match is enough: a case may record further problems without failing, but a changed
  // word or path in the wanted line does fail it.
  for (auto& p : library->Problems()) found = found || p.ToString() == c.expected;
  EXPECT_TRUE(found) << "wanted: " << c.expected << "\ngot:\n" << AllProblems();
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so other characters
// are replaced: "reference to another file's root" becomes "reference_to_another_file_s_root".
std::string CaseName(const ::testing::TestParamInfo<BadCase>& info) {
  std::string n = info.param.what;
  for (char& ch : n) {
    // The cast matters because isalnum has undefined behaviour for negative values, which a plain
    // char can hold.
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
}

// Opens an object and its children list and leaves both open; Deep adds the matching "]}" for each
// one.
constexpr const char* kDeep = R"({"name":"a","children":[)";

// Wraps a leaf object in the given number of parents. Deep(1) gives
// {"name":"a","children":[{"name":"leaf"}]}, so the result holds levels + 1 nested objects and
// stays well-formed at any depth.
std::string Deep(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += kDeep;
  s += R"({"name":"leaf"})";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s;
}

// Expected lines read file, object path, field, message, with "-" where no object or field
// applies. List items count from 0, so the bad entry in [1, true] is item 1. Columns count from 1:
// the truncated text has 12 characters and the error sits at column 13. Several values lie just
// past a limit: 2147483648 is one more than the largest 32-bit int, and 101 exceeds a range ending
// at 100. Reference paths start at the file's own root, which is why "B" is not found from a file
// whose root is "A".
INSTANTIATE_TEST_SUITE_P(
    Templates, BadContentTest,
    ::testing::Values(
        BadCase{"malformed json", false, "{\n  \"name\": \"A\",\n  \"active\": tru\n}",
                "bad.json: -: -: malformed JSON at line 3, column 16: syntax error while parsing value - invalid "
                "literal; last read: '\"active\": tru<U+000A>'"},
        BadCase{"truncated json", false, "{\"name\": \"A\"",
                "bad.json: -: -: malformed JSON at line 1, column 13: syntax error while parsing object - unexpected "
                "end of input; expected '}'"},
        BadCase{"unknown component type", false, R"({"name": "A", "components": [{"type": "Nope"}]})",
                "bad.json: A: Nope: unknown component type 'Nope'"},
        BadCase{"unknown field", false, R"({"name": "A", "components": [{"type": "Tuning", "Sped": 1}]})",
                "bad.json: A: Tuning.Sped: unknown field of Tuning"},
        BadCase{"wrong kind", false, R"({"name": "A", "components": [{"type": "Tuning", "Speed": "fast"}]})",
                "bad.json: A: Tuning.Speed: needs a number, not a string"},
        BadCase{"wrong kind in a list", false,
                R"({"name": "A", "components": [{"type": "Tuning", "Steps": [1, true]}]})",
                "bad.json: A: Tuning.Steps: item 1: needs a number, not true/false"},
        BadCase{"vector of the wrong size", false,
                R"({"name": "A", "components": [{"type": "Tuning", "Offset": [1, 2]}]})",
                "bad.json: A: Tuning.Offset: needs a list of 3 numbers"},
        BadCase{"int out of range", false, R"({"name": "A", "components": [{"type": "Tuning", "Count": 2147483648}]})",
                "bad.json: A: Tuning.Count: number 2147483648 is outside the range of an int"},
        BadCase{"huge int", false, R"({"name": "A", "components": [{"type": "Tuning", "Count": 1e30}]})",
                "bad.json: A: Tuning.Count: number 1e+30 is outside the range of an int"},
        BadCase{"fraction for an int", false, R"({"name": "A", "components": [{"type": "Tuning", "Count": 1.5}]})",
                "bad.json: A: Tuning.Count: needs a whole number, not 1.5"},
        BadCase{"outside the designer range", false,
                R"({"name": "A", "components": [{"type": "Tuning", "Speed": 101}]})",
                "bad.json: A: Tuning.Speed: 101 is outside the range 0.0 to 100.0"},
        BadCase{"unknown enum name", false, R"({"name": "A", "components": [{"type": "Tuning", "Mode": "Swim"}]})",
                "bad.json: A: Tuning.Mode: 'Swim' is not one of Walk, Run, Fly"},
        BadCase{"unknown enum number", false, R"({"name": "A", "components": [{"type": "Tuning", "Mode": 1}]})",
                "bad.json: A: Tuning.Mode: 1 is not the number of one of Walk, Run, Fly"},
        BadCase{"dangling reference", false, R"({"name": "A", "components": [{"type": "Tuning", "Target": "A/Hand"}]})",
                "bad.json: A: Tuning.Target: 'A/Hand' names no object of this file (no 'Hand')"},
        BadCase{"reference to another file's root", false,
                R"({"name": "A", "components": [{"type": "Tuning", "Target": "B"}]})",
                "bad.json: A: Tuning.Target: 'B' names no object of this file (no 'B')"},
        BadCase{"missing template", false, R"({"name": "A", "components": [{"type": "Tuning", "Spawn": "Ghost"}]})",
                "bad.json: A: Tuning.Spawn: template 'Ghost' could not be loaded (see templates/Ghost.json)"},
        BadCase{"component of the wrong type", false,
                R"({"name": "A", "components": [{"type": "Tuning", "MarkerRef": "A"}]})",
                "bad.json: A: Tuning.MarkerRef: 'A' has no Marker component (it has Tuning)"},
        BadCase{"ambiguous path", false,
                R"({"name": "A", "components": [{"type": "Tuning", "Target": "A/B"}],
                    "children": [{"name": "B"}, {"name": "B"}]})",
                "bad.json: A: Tuning.Target: 'A/B' is ambiguous: 2 objects there are named 'B'"},
        BadCase{"object layer not in the table", false, R"({"name": "A", "layer": "Water"})",
                "bad.json: A: layer: layer 'Water' is not in the layer table"},
        BadCase{"mask layer not in the table", false,
                R"({"name": "A", "components": [{"type": "Tuning", "_triggerMask": ["Enemy", "Ghosts"]}]})",
                "bad.json: A: Tuning._triggerMask: layer 'Ghosts' is not in the layer table"},
        BadCase{"tag not in the list", false, R"({"name": "A", "tag": "Boss"})",
                "bad.json: A: tag: tag 'Boss' is not in the tag list"},
        BadCase{"template path climbing out", false,
                R"({"name": "A", "components": [{"type": "Tuning", "Spawn": "../secret"}]})",
                "bad.json: A: Tuning.Spawn: template name '../secret' is refused: a path that climbs out of the "
                "content folder ('..')"},
        BadCase{"absolute template path", false,
                R"({"name": "A", "components": [{"type": "Tuning", "Spawn": "/etc/passwd"}]})",
                "bad.json: A: Tuning.Spawn: template name '/etc/passwd' is refused: an absolute path"},
        BadCase{"slash in a name", false, R"({"name": "A/B"})",
                "bad.json: A/B: name: an object name cannot hold '/', which separates the names of a path"},
        BadCase{"unknown object key", false, R"({"name": "A", "colour": 1})",
                "bad.json: A: colour: unknown key; an object has name, active, layer, tag, transform, components, "
                "children"},
        BadCase{"children not a list", false, R"({"name": "A", "children": {}})",
                "bad.json: A: children: needs a list of objects, not an object"}),
    CaseName);

// Scene files hold a list of root objects, and paths start at the root's name, as in Level/Door.
// The reference case has roots "A" and "B" and asks for "C", so the lookup fails across the whole
// scene. A placed template is reported under the name given at its placement, "N"; with no name
// given, the line shows "GameObject". In the last case the template is missing as well, yet the
// line looked for is the one about the components key.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BadContentTest,
    ::testing::Values(
        BadCase{"scene without objects list", true, R"({"objects": 3})",
                "bad.json: -: objects: needs a list of objects, not a number"},
        BadCase{"nested child field", true,
                R"({"objects": [{"name": "Level", "children": [{"name": "Door",
                      "components": [{"type": "Tuning", "Flag": 1}]}]}]})",
                "bad.json: Level/Door: Tuning.Flag: needs true or false, not a number"},
        BadCase{"reference between roots of a scene", true,
                R"({"objects": [{"name": "A", "components": [{"type": "Tuning", "Target": "C"}]}, {"name": "B"}]})",
                "bad.json: A: Tuning.Target: 'C' names no object of this file (no 'C')"},
        BadCase{"placed missing template", true, R"({"objects": [{"template": "Nope", "name": "N"}]})",
                "bad.json: N: template: template 'Nope' could not be loaded (see templates/Nope.json)"},
        BadCase{"placed template adding components", true, R"({"objects": [{"template": "Nope", "components": []}]})",
                "bad.json: GameObject: components: a placed template takes only name, active, layer, tag, transform "
                "and overrides"}),
    CaseName);

class DeepNestingTest : public LoaderFixture {};

// The nesting of 5000 parents is far beyond the limit of 64 named in the message, so the parser
// has to stop early and report a problem instead of recursing to the bottom.
TEST_F(DeepNestingTest, IsRefusedWithoutExhaustingTheStack) {
  EXPECT_EQ(library->ParseTemplate("deep.json", Deep(5000)), nullptr);
  // Must be an ASSERT: front() on an empty list is undefined, so the test has to end here if
  // nothing was recorded.
  ASSERT_FALSE(library->Problems().empty());
  EXPECT_NE(library->Problems().front().ToString().find("nested more than 64 levels deep"), std::string::npos);
}

}  // namespace
}  // namespace content_test
