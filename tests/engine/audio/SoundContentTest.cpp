/*
 * Checks how ContentLibrary fills a SoundLibrary from a content folder's sounds. One test loads
 * the shipped content and looks up a fixed list of names; the others write small folders of their
 * own to see how refused files and a lacking sounds folder are handled. Refusals are gathered in
 * the library's problem list, so loading goes on past them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/LayerTable.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(SoundContent, TheShippedSoundsHoldEverySoundTheGamePlays) {
  engine::ComponentRegistry registry;
  engine::LayerTable layers;
  // The registry and layer table stay empty, since sound recipes need neither component types nor
  // layers.
  auto library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content", registry, layers);
  engine::SoundLibrary sounds;
  library->LoadSounds(sounds);
  for (auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
  for (const char* name : {"swing", "hit", "hit_hammer", "cut", "hit_soft", "kill", "splash", "thud", "step", "death",
                           "praise", "finish", "coin", "win", "lose", "tap"}) {
    const engine::SoundLibrary::Sound* sound = sounds.Find(name);
    // Fatal, because the next lines go through the pointer.
    ASSERT_NE(sound, nullptr) << name;
    EXPECT_GT(sound->clip->Duration(), 0.0f) << name;
    EXPECT_LT(sound->clip->Duration(), 2.0f) << name;
  }
}

class SoundFolder : public ::testing::Test {
 protected:
  // Both levels are made up front, as an ofstream does not create folders.
  void SetUp() override { fs::create_directories(root / "sounds" / "ui"); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // library reads it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  testing_support::TempFolder folder;
  // Built from `folder`, so it must be declared after it.
  fs::path root = folder.Path();
  engine::ComponentRegistry registry;
  engine::LayerTable layers;
};

TEST_F(SoundFolder, ARefusedSoundIsReportedByFileAndTheOthersStillLoad) {
  Write("sounds/good.json", R"({"tones": [{"duration": 0.1}]})");
  Write("sounds/ui/click.json", R"({"tones": [{"duration": 0.05}]})");
  Write("sounds/bad.json", R"({"tones": [{"wave": "buzz"}]})");
  Write("sounds/notes.txt", "not a sound");
  auto library = std::make_shared<engine::ContentLibrary>(root, registry, layers);
  engine::SoundLibrary sounds;
  // Two of four files count: bad.json is refused, and notes.txt is passed over without a problem.
  EXPECT_EQ(library->LoadSounds(sounds), 2);
  EXPECT_NE(sounds.Find("good"), nullptr);
  // A sound's name is its path below sounds/ without the extension, so subfolders stay part of it.
  EXPECT_NE(sounds.Find("ui/click"), nullptr);
  EXPECT_EQ(sounds.Find("bad"), nullptr);
  // Fatal, so that element 0 exists when it is read below.
  ASSERT_EQ(library->Problems().size(), 1u);
  EXPECT_EQ(library->Problems()[0].ToString(),
            engine::ContentProblem(
                {"sounds/bad.json", "", "", "tones: item 0: wave: needs one of sine, square, triangle, saw, noise"})
                .ToString());

  // The content check names it too.
  bool named = false;
  // Searches by file name and not by count, so other problems found in this bare folder would not
  // matter.
  for (auto& p : engine::ContentCheck::Run(root, registry).problems) named = named || p.file == "sounds/bad.json";
  EXPECT_TRUE(named);
}

TEST_F(SoundFolder, AFolderWithoutSoundsGivesNone) {
  // SetUp has already made the folder, so it has to be removed to get this case.
  fs::remove_all(root / "sounds");
  auto library = std::make_shared<engine::ContentLibrary>(root, registry, layers);
  engine::SoundLibrary sounds;
  EXPECT_EQ(library->LoadSounds(sounds), 0);
  EXPECT_TRUE(library->Problems().empty());
}

}  // namespace
