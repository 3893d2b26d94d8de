#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/save/TestStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kFresh = R"({"Game":{"Level":{"Value":0},"Coins":{"Value":0},"TutorialShown":{"Value":false}},)"
                               R"("Settings":{"SoundEnabled":{"Value":true},"VibrationEnabled":{"Value":true}},)"
                               R"("TutorialData":{"Passed":{"Value":[]}}})";

class SaveTest : public ::testing::Test {
 protected:
  // Starts a game whose store holds `stored` under "Data" (nothing when empty).
  void Boot(std::optional<std::string> stored = std::nullopt, float saveDelay = 1.0f) {
    log.reset();
    engine = std::make_unique<engine::Engine>();
    log = std::make_unique<engine::LogCapture>();
    engine->GetSystem<engine::Platform>().SetStore(std::make_unique<test_support::TestStore>(shared));
    if (stored) shared->values.SetString("Data", *stored);
    auto& go = engine->CreateObject("SaveLoadSystem");
    engine::Engine::AwakeBatch batch(*engine);  // content sets fields before Awake
    system = &go.AddComponent<SaveLoadSystem>();
    system->saveDelay = saveDelay;
  }
  SaveLoadData& Data() { return *SLS::Data(); }
  const std::vector<std::string>& Writes() const { return shared->dataWrites; }

  std::shared_ptr<test_support::TestStore::Shared> shared = std::make_shared<test_support::TestStore::Shared>();
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::LogCapture> log;  // the lines of the current engine
  SaveLoadSystem* system = nullptr;
};

TEST_F(SaveTest, FirstLaunchStartsFreshAndWritesNothingUntilAChange) {
  Boot();
  EXPECT_EQ(SaveLoadSystem::Instance(), system);
  EXPECT_EQ(Data().Game.Level.Value(), 0);
  EXPECT_EQ(Data().Game.Coins.Value(), 0);
  EXPECT_TRUE(Data().Settings.SoundEnabled.Value());
  EXPECT_TRUE(Data().Settings.VibrationEnabled.Value());
  EXPECT_TRUE(Data().TutorialData.Passed.Value().empty());
  engine->RunSeconds(2.0f);
  EXPECT_TRUE(Writes().empty());
  EXPECT_FALSE(shared->values.HasKey("Data"));

  Data().Game.Coins.Value(3);
  ASSERT_EQ(Writes().size(), 1u);
  std::string expected = kFresh;
  expected.replace(expected.find(R"("Coins":{"Value":0})"), 19, R"("Coins":{"Value":3})");
  EXPECT_EQ(Writes()[0], expected);
}

TEST_F(SaveTest, FreshDocumentHasTheStoredLayout) { EXPECT_EQ(SaveLoadData().ToJson(), kFresh); }

TEST_F(SaveTest, WritingTheCurrentValueWritesNothingAndRaisesNothing) {
  Boot(R"({"Game":{"Level":{"Value":2}}})");
  int raised = 0;
  Data().Game.Level.OnValueChanged.Add([&](int) { ++raised; });
  Data().Game.Level.Value(2);
  Data().Settings.SoundEnabled.Value(true);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SaveTest, TheSaveIsWrittenBeforeTheChangeIsAnnounced) {
  Boot();
  std::string seenByHandler;
  Data().Game.Level.OnValueChanged.Add([&](int v) {
    EXPECT_EQ(v, 4);
    seenByHandler = shared->values.GetString("Data");
  });
  Data().Game.Level.Value(4);
  EXPECT_NE(seenByHandler.find(R"("Level":{"Value":4})"), std::string::npos);
}

TEST_F(SaveTest, ChangesInsideTheWindowFoldIntoOneTrailingWrite) {
  Boot();
  // Ten coin changes within 0.3 s: one write at once, one when the 1 s window closes.
  for (int i = 1; i <= 10; ++i) {
    Data().Game.Coins.Value(i * 10);
    engine->RunSeconds(0.03f);
  }
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_NE(Writes()[0].find(R"("Coins":{"Value":10})"), std::string::npos);
  engine->RunSeconds(0.6f);
  EXPECT_EQ(Writes().size(), 1u);
  engine->RunSeconds(0.2f);
  ASSERT_EQ(Writes().size(), 2u);
  EXPECT_NE(Writes()[1].find(R"("Coins":{"Value":100})"), std::string::npos);
  // The trailing write opened a new window; a quiet one closes without writing.
  engine->RunSeconds(1.5f);
  EXPECT_EQ(Writes().size(), 2u);
  // After the quiet spell the next change is written at once again.
  Data().Game.Coins.Value(5);
  EXPECT_EQ(Writes().size(), 3u);
}

TEST_F(SaveTest, WithoutAWindowEveryChangeIsWrittenAtOnce) {
  Boot(std::nullopt, 0.0f);
  for (int i = 1; i <= 3; ++i) Data().Game.Coins.Value(i);
  EXPECT_EQ(Writes().size(), 3u);
  engine->Tick(kFrame);
  Data().Game.Coins.Value(9);
  EXPECT_EQ(Writes().size(), 4u);
}

TEST_F(SaveTest, DirectSaveWritesInsideAnOpenWindowAndRestartsIt) {
  Boot();
  Data().Game.Coins.Value(1);  // opens the window
  engine->RunSeconds(0.5f);
  Data().TutorialData.Passed.Mutable().push_back(7);
  Data().Game.Coins.Value(2);  // pending
  SLS::Save();
  ASSERT_EQ(Writes().size(), 2u);
  EXPECT_NE(Writes()[1].find(R"("Passed":{"Value":[7]})"), std::string::npos);
  EXPECT_NE(Writes()[1].find(R"("Coins":{"Value":2})"), std::string::npos);
  EXPECT_FALSE(system->NeedSave());
  // The window starts again from the direct save: a change 0.8 s later is still held back...
  engine->RunSeconds(0.8f);
  Data().Game.Coins.Value(3);
  EXPECT_EQ(Writes().size(), 2u);
  // ...and written when that window closes, not earlier.
  engine->RunSeconds(0.3f);
  EXPECT_EQ(Writes().size(), 3u);
}

TEST_F(SaveTest, APendingChangeIsWrittenWhenTheGameQuits) {
  Boot();
  Data().Game.Coins.Value(1);
  Data().Game.Coins.Value(2);
  engine->Shutdown();
  ASSERT_EQ(Writes().size(), 2u);
  EXPECT_NE(Writes()[1].find(R"("Coins":{"Value":2})"), std::string::npos);
  EXPECT_GE(shared->flushes, 1);
}

TEST_F(SaveTest, StoredProgressSurvivesARestart) {
  Boot();
  Data().Game.Level.Value(6);
  Data().Settings.VibrationEnabled.Value(false);
  Data().TutorialData.Passed.Value({0, 2});
  engine.reset();

  Boot();
  EXPECT_EQ(Data().Game.Level.Value(), 6);
  EXPECT_FALSE(Data().Settings.VibrationEnabled.Value());
  EXPECT_EQ(Data().TutorialData.Passed.Value(), (std::vector<int>{0, 2}));
}

TEST_F(SaveTest, LoadingWritesNothing) {
  Boot(R"({"Game":{"Level":{"Value":5},"Coins":{"Value":40}}})");
  engine->RunSeconds(2.0f);
  EXPECT_EQ(Data().Game.Level.Value(), 5);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SaveTest, ADocumentWithoutTutorialDataKeepsItsProgress) {
  Boot(R"({"Game":{"Level":{"Value":3},"Coins":{"Value":120},"TutorialShown":{"Value":true}},)"
       R"("Settings":{"SoundEnabled":{"Value":false},"VibrationEnabled":{"Value":true}},"Extra":{"x":1}})");
  EXPECT_EQ(Data().Game.Level.Value(), 3);
  EXPECT_EQ(Data().Game.Coins.Value(), 120);
  EXPECT_TRUE(Data().Game.TutorialShown.Value());
  EXPECT_FALSE(Data().Settings.SoundEnabled.Value());
  EXPECT_TRUE(Data().TutorialData.Passed.Value().empty());
  EXPECT_FALSE(shared->values.HasKey(SaveLoadSystem::UnreadableKey));
}

TEST_F(SaveTest, WithoutASaveSystemValuesChangeInMemoryAndWarn) {
  engine::Engine e;
  engine::LogCapture log;
  EXPECT_EQ(SLS::Data(), nullptr);
  GameData game;
  game.Coins.Value(5);
  SLS::Save();
  EXPECT_EQ(game.Coins.Value(), 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

// A write the store refuses is not forgotten: it stays pending, is tried again when the window closes
// and at quit, and the player is told.
TEST_F(SaveTest, ARefusedWriteStaysPendingAndIsMadeOnceTheStoreTakesIt) {
  Boot();
  shared->refuse = true;
  Data().Game.Coins.Value(5);
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(system->NeedSave());
  EXPECT_TRUE(system->WriteFailed());
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
  const int refusedAtFirst = shared->refusedWrites;
  engine->RunSeconds(1.1f);  // the window closed: tried again, refused again, said once only
  EXPECT_GT(shared->refusedWrites, refusedAtFirst);
  EXPECT_TRUE(system->NeedSave());
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);

  shared->refuse = false;
  engine->RunSeconds(1.1f);
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_NE(Writes()[0].find(R"("Coins":{"Value":5})"), std::string::npos);
  EXPECT_FALSE(system->NeedSave());
  EXPECT_FALSE(system->WriteFailed());
}

TEST_F(SaveTest, ARefusedWriteIsMadeAtQuitOrReportedThen) {
  Boot();
  shared->refuse = true;
  Data().Game.Coins.Value(5);
  shared->refuse = false;
  engine->Shutdown();  // before the window closed
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_NE(Writes()[0].find(R"("Coins":{"Value":5})"), std::string::npos);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);

  Boot();
  shared->refuse = true;
  Data().Game.Coins.Value(6);
  engine->Shutdown();
  EXPECT_EQ(Writes().size(), 1u);
  EXPECT_TRUE(log->Contains("the progress could not be saved before quitting: the latest changes are lost",
                            engine::LogLevel::Error));
}

TEST_F(SaveTest, WithoutAWindowARefusingStoreIsNotAskedAgainEveryFrame) {
  Boot(std::nullopt, 0.0f);
  shared->refuse = true;
  Data().Game.Coins.Value(1);
  engine->RunSeconds(0.5f);
  EXPECT_EQ(shared->refusedWrites, 1);
  shared->refuse = false;
  engine->RunSeconds(0.6f);
  EXPECT_EQ(Writes().size(), 1u);
}

// Every unreadable version found is kept under a key of its own; none is overwritten, and the same
// version found at the next start is not kept twice.
TEST_F(SaveTest, EveryUnreadableVersionIsKeptOnce) {
  Boot("first damaged text");
  Data().Game.Coins.Value(1);
  engine.reset();
  shared->values.SetString("Data", "second damaged text");
  Boot();
  engine.reset();
  Boot();  // the second text again: nothing changed it
  EXPECT_EQ(shared->values.GetString("Data.unreadable"), "first damaged text");
  EXPECT_EQ(shared->values.GetString("Data.unreadable.2"), "second damaged text");
  EXPECT_FALSE(shared->values.HasKey("Data.unreadable.3"));
  EXPECT_TRUE(log->Contains(R"(the saved progress could not be read whole (Data); those parts start fresh and what )"
                            R"(was stored is kept under "Data.unreadable.2")",
                            engine::LogLevel::Warning));
}

// "Data" holding a value that is not text cannot be read, so it is unreadable data: moved to a key
// of its own as it is, and the game starts fresh.
TEST_F(SaveTest, AStoredValueThatIsNotTextIsKeptAsItIs) {
  shared->values.SetInt("Data", 12);
  Boot();
  EXPECT_EQ(Data().Game.Level.Value(), 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(shared->values.KindOf("Data.unreadable"), engine::SettingKind::Int);
  EXPECT_EQ(shared->values.GetInt("Data.unreadable"), 12);
  Data().Game.Coins.Value(3);
  EXPECT_EQ(SaveLoadData().ReadJson(shared->values.GetString("Data")).size(), 0u);
  EXPECT_EQ(shared->values.GetInt("Data.unreadable"), 12);
}

// Whatever cannot be kept is not written over either: the write waits until keeping works.
TEST_F(SaveTest, AnUnreadableVersionThatCouldNotBeKeptIsNotOverwritten) {
  shared->values.SetString("Data", "damaged");
  shared->refuse = true;
  Boot();
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  shared->refuse = false;
  Data().Game.Coins.Value(2);
  EXPECT_EQ(shared->values.GetString("Data.unreadable"), "damaged");
  ASSERT_EQ(Writes().size(), 1u);
}

// A stored document that cannot be read whole costs only the parts that are unreadable.
struct UnreadableCase {
  const char* name;
  const char* stored;
  int level;  // what the document holds afterwards
  int coins;
  bool sound;
  std::vector<int> passed;
};

class UnreadableDocumentTest : public SaveTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDocumentTest, KeepsWhatReadsAndTheTextItself) {
  const UnreadableCase& c = GetParam();
  Boot(std::string(c.stored));
  EXPECT_EQ(Data().Game.Level.Value(), c.level);
  EXPECT_EQ(Data().Game.Coins.Value(), c.coins);
  EXPECT_EQ(Data().Settings.SoundEnabled.Value(), c.sound);
  EXPECT_EQ(Data().TutorialData.Passed.Value(), c.passed);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(shared->values.GetString(SaveLoadSystem::UnreadableKey), c.stored);
  EXPECT_EQ(shared->values.GetString("Data"), c.stored);  // untouched until a change
  Data().Game.Coins.Value(c.coins + 1);
  EXPECT_EQ(shared->values.GetString(SaveLoadSystem::UnreadableKey), c.stored);
  EXPECT_EQ(SaveLoadData().ReadJson(Writes().back()).size(), 0u);  // what is written reads back whole
}

INSTANTIATE_TEST_SUITE_P(
    Documents, UnreadableDocumentTest,
    ::testing::Values(
        UnreadableCase{"NotJson", "{\"Game\":{\"Level\":", 0, 0, true, {}},
        UnreadableCase{"NotAnObject", "[1,2,3]", 0, 0, true, {}},
        UnreadableCase{"LevelIsText", R"({"Game":{"Level":{"Value":"7"},"Coins":{"Value":30}}})", 0, 30, true, {}},
        UnreadableCase{
            "LevelTooLarge", R"({"Game":{"Level":{"Value":4294967296},"Coins":{"Value":30}}})", 0, 30, true, {}},
        UnreadableCase{"CoinsAreFractional", R"({"Game":{"Level":{"Value":2},"Coins":{"Value":1.5}}})", 2, 0, true, {}},
        UnreadableCase{"SettingsNotARecord",
                       R"({"Game":{"Level":{"Value":2}},"Settings":[],"TutorialData":{"Passed":{"Value":[1]}}})",
                       2,
                       0,
                       true,
                       {1}},
        UnreadableCase{"SoundIsANumber",
                       R"({"Settings":{"SoundEnabled":{"Value":0}},"Game":{"Coins":{"Value":9}}})",
                       0,
                       9,
                       true,
                       {}},
        UnreadableCase{"PassedHoldsText",
                       R"({"Game":{"Level":{"Value":8}},"TutorialData":{"Passed":{"Value":[1,"two"]}}})",
                       8,
                       0,
                       true,
                       {}},
        UnreadableCase{"CellIsNotARecord", R"({"Game":{"Level":3,"Coins":{"Value":4}}})", 0, 4, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
