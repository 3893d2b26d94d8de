/*
 * Exercises the path from files in a content folder to loaded scenes: InstallInto reads the scene
 * list and layer table and hands them to the engine, whose scene manager then builds scenes by
 * index. Tests write their files first, install next and load last, because the install step
 * checks that listed files exist. Faults surface at different stages: a bad list refuses the
 * install, while a bad scene file fails its own load. The layer table parser and files linked from
 * elsewhere are tested directly on the library.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LoaderFixture.h"
#include "engine/core/Log.h"

namespace content_test {
namespace {

using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

class SceneListTest : public LoaderFixture {
 protected:
  // Writes a complete, valid game that tests can then spoil by overwriting one file. A listed name
  // maps to scenes/<name>.json, so "levels/Level_1" is a file in a subfolder.
  void WriteGame() {
    folder.Write("scenes.json", R"({"scenes": ["Main", "levels/Level_1"]})");
    folder.Write("scenes/Main.json", R"({"objects": [{"name": "Game", "components": [{"type": "Tuning",
                                          "Speed": 7, "Target": "Camera"}]}, {"name": "Camera"}]})");
    folder.Write("scenes/levels/Level_1.json", R"({"objects": [{"name": "Track", "layer": "Player"}]})");
  }
  // Compares whole lines, so file, path, field and wording must all match.
  bool HasProblem(const std::string& line) const {
    for (auto& p : library->Problems()) {
      if (p.ToString() == line) return true;
    }
    return false;
  }
};

TEST_F(SceneListTest, TheSceneManagerBuildsScenesFromTheList) {
  WriteGame();
  ASSERT_TRUE(library->InstallInto(engine)) << AllProblems();
  auto& scenes = engine.Scenes();
  ASSERT_EQ(scenes.SceneCountInList(), 2);
  EXPECT_EQ(scenes.SceneList()[1].name, "levels/Level_1");
  ASSERT_TRUE(scenes.LoadScene(0));
  GameObject* game = engine.Find("Game");
  ASSERT_NE(game, nullptr);
  // Objects in the scene file become roots themselves; no wrapper object is placed above them.
  EXPECT_EQ(game->transform().Parent(), nullptr);
  EXPECT_EQ(game->Scene(), scenes.GetSceneAt(0));
  // The two objects are separate roots, and Game refers to Camera before it appears in the list.
  EXPECT_EQ(game->GetComponent<Tuning>()->Target.Get(), engine.Find("Camera"));
  EXPECT_FLOAT_EQ(game->GetComponent<Tuning>()->speedAtAwake, 7.0f);
  EXPECT_EQ(scenes.RootObjects(scenes.GetSceneAt(0)).size(), 2u);

  auto op = scenes.LoadSceneAsync(1);
  // The asynchronous load is completed by a tick, so its result is read after this one.
  engine.Tick(kFrame);
  ASSERT_TRUE(op.Succeeded());
  GameObject* track = engine.Find("Track");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->Scene(), scenes.GetSceneAt(1));
  EXPECT_EQ(track->Layer(), 8);
}

TEST_F(SceneListTest, TheLayerTableReachesTheEngine) {
  WriteGame();
  ASSERT_TRUE(library->InstallInto(engine)) << AllProblems();
  const engine::LayerTable& layers = engine.Layers();
  EXPECT_EQ(layers.NameToLayer("Enemy"), 9);
  EXPECT_EQ(layers.LayerToName(8), "Player");
  EXPECT_EQ(layers.NameToLayer("Water"), -1);
  // Layers 8 and 9 ignore each other, while layer 9 still collides with itself: the exclusion
  // applies to the pair, not to a layer as a whole.
  EXPECT_FALSE(layers.Collides(8, 9));
  EXPECT_TRUE(layers.Collides(9, 9));
  EXPECT_EQ(layers.GetMask({"Player", "Enemy"}), (1u << 8) | (1u << 9));
  EXPECT_TRUE(layers.HasTag("Unhookable"));
}

TEST_F(SceneListTest, ABrokenSceneFailsItsLoadWithTheProblemLogged) {
  WriteGame();
  folder.Write("scenes/levels/Level_1.json", R"({"objects": [{"name": "Track", "layer": "Lava"}]})");
  // Installing still succeeds, since the broken layer name is found when the scene is loaded, not
  // when the list is read.
  ASSERT_TRUE(library->InstallInto(engine)) << AllProblems();
  ASSERT_TRUE(engine.Scenes().LoadScene(0));
  engine::LogCapture log;
  auto op = engine.Scenes().LoadSceneAsync(1);
  engine.Tick(kFrame);
  // A failed load still counts as done, so code waiting on IsDone must also ask Succeeded.
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(op.Succeeded());
  EXPECT_TRUE(log.Contains("scenes/levels/Level_1.json: Track: layer: layer 'Lava' is not in the layer table",
                           engine::LogLevel::Error));
  EXPECT_EQ(engine.Find("Track"), nullptr);
  // Only Main remains loaded; the failed scene leaves neither objects nor an entry of its own.
  EXPECT_EQ(engine.Scenes().LoadedCount(), 1);
}

struct ListCase {
  // Used unchanged as the test name, so it must already consist of letters, digits and
  // underscores.
  const char* what;
  const char* list;
  const char* expected;
};

class BadSceneListTest : public SceneListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(BadSceneListTest, IsRefusedAndTheEngineKeepsItsList) {
  WriteGame();
  folder.Write("scenes.json", GetParam().list);
  EXPECT_FALSE(library->InstallInto(engine));
  // The engine starts with no scenes listed, so a count of 0 shows that even the valid entries
  // ahead of a bad one were not taken over.
  EXPECT_EQ(engine.Scenes().SceneCountInList(), 0);
  EXPECT_TRUE(HasProblem(GetParam().expected)) << AllProblems();
}

// Item numbers count from 0: "Main" is item 0 and the faulty second entry is item 1. An empty list
// is refused too, because the first entry is the main scene.
INSTANTIATE_TEST_SUITE_P(
    Lists, BadSceneListTest,
    ::testing::Values(
        ListCase{"missing_file", R"({"scenes": ["Main", "Level_9"]})",
                 "scenes.json: -: scenes: item 1: scene file 'scenes/Level_9.json' does not exist"},
        ListCase{"climbing_out", R"({"scenes": ["Main", "../../etc/passwd"]})",
                 "scenes.json: -: scenes: item 1: scene name '../../etc/passwd' is refused: a path that climbs out of "
                 "the content folder ('..')"},
        ListCase{"absolute", R"({"scenes": ["/tmp/Main"]})",
                 "scenes.json: -: scenes: item 0: scene name '/tmp/Main' is refused: an absolute path"},
        ListCase{"empty", R"({"scenes": []})",
                 "scenes.json: -: scenes: needs a list of scene names, the main scene first"},
        ListCase{"not_a_name", R"({"scenes": ["Main", 4]})",
                 "scenes.json: -: scenes: item 1: needs a scene name, not a number"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SceneListTest, AFileLinkedFromOutsideTheFolderIsNotRead) {
  ContentFolder outside;
  // Valid template text, so the refusal can come only from where the file really lies.
  outside.Write("secret.json", R"({"name": "Secret"})");
  std::error_code ec;
  std::filesystem::create_directories(folder.Root() / "templates");
  // The error_code overload reports failure without throwing, which lets the test skip on systems
  // that do not permit symbolic links.
  std::filesystem::create_symlink(outside.Root() / "secret.json", folder.Root() / "templates/Secret.json", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  EXPECT_EQ(library->LoadTemplate("Secret"), nullptr);
  EXPECT_TRUE(HasProblem("templates/Secret.json: -: -: refused: the file lies outside the content folder"))
      << AllProblems();
}

struct LayerCase {
  const char* what;
  const char* text;
  const char* expected;
};

class BadLayerTableTest : public LoaderFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(BadLayerTableTest, IsRefusedAndTheTableStaysAsItWas) {
  engine::LayerTable table;
  // A marker set beforehand: if a refused parse had cleared or partly filled the table, this name
  // could be lost.
  table.SetName(3, "Kept");
  EXPECT_FALSE(library->ParseLayerTable("layers.json", GetParam().text, table));
  EXPECT_EQ(table.LayerToName(3), "Kept");
  bool found = false;
  for (auto& p : library->Problems()) found = found || p.ToString() == GetParam().expected;
  EXPECT_TRUE(found) << AllProblems();
}

// Layer numbers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first one
// refused. Duplicates are reported at the second use, item 1. In the malformed text the stray
// brace is the 13th character, matching the column in the message.
INSTANTIATE_TEST_SUITE_P(
    Layers, BadLayerTableTest,
    ::testing::Values(
        LayerCase{"number_twice",
                  R"({"layers": [{"number": 8, "name": "A"}, {"number": 8, "name": "B"}], "tags": ["Untagged"]})",
                  "layers.json: -: layers: item 1: layer number 8 is named twice"},
        LayerCase{"name_twice",
                  R"({"layers": [{"number": 8, "name": "A"}, {"number": 9, "name": "A"}], "tags": ["Untagged"]})",
                  "layers.json: -: layers: item 1: layer name 'A' is used twice"},
        LayerCase{"number_out_of_range", R"({"layers": [{"number": 32, "name": "A"}], "tags": ["Untagged"]})",
                  "layers.json: -: layers: item 0: the number must be a whole number from 0 to 31"},
        LayerCase{"unknown_pair", R"({"layers": [{"number": 0, "name": "Default"}],
                                     "ignoreCollisions": [["Default", "Ghost"]], "tags": ["Untagged"]})",
                  "layers.json: -: ignoreCollisions: item 0: layer 'Ghost' is not in the layer table"},
        LayerCase{"no_untagged", R"({"layers": [], "tags": ["Finish"]})",
                  "layers.json: -: tags: needs \"Untagged\", the tag of every object that names none"},
        LayerCase{"malformed", "{\"layers\": [}",
                  "layers.json: -: -: malformed JSON at line 1, column 13: syntax error while parsing value - "
                  "unexpected '}'; expected '[', '{', or a literal"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace content_test
