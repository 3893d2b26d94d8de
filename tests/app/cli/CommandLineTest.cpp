/*
 * Runs the built executable as a child process and judges it from outside: by exit status, by what
 * it prints and by the files it leaves. The fixture gives each test a scratch HOME with a saved
 * default profile, plus the name of a data folder that does not exist yet. Tests compare byte
 * snapshots of those folders to show what a command did not touch. The signal tests need a child
 * that is still running, so they use ChildProcess directly, wait for a sign of progress and then
 * send the signal.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SqliteSettingsStore.h"
#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The level is stored as an index from 0, so a value of 4 is shown to players as level 5.
const std::string kSave = R"({"Game":{"Level":{"Value":4},"Coins":{"Value":120}}})";

// Every file below `root` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  // With an error code the iterator does not throw: a missing root gives an empty map, and an
  // error on the way ends the walk with the files read so far.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Folders are left out, so a newly made empty folder does not change a snapshot.
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    // Paths are kept relative to the root, so the keys do not depend on where the scratch folder
    // lies.
    files[fs::relative(it->path(), root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// A scratch HOME whose default profile holds a save, and a scratch data folder beside it.
class Swingrun : public ::testing::Test {
 protected:
  // Builds the home profile through the engine's own store, so the commands meet a real database.
  // The data folder is only named here, not created: several tests check that it still does not
  // exist afterwards.
  void SetUp() override {
    scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    home = scratch / "home";
    homeProfile = home / ".local/share/swingrun";
    data = scratch / "data";
    fs::create_directories(homeProfile);
    auto store = engine::SqliteSettingsStore::Open((homeProfile / "default.prefs.sqlite").string());
    ASSERT_TRUE(store);
    store->SetString("Data", kSave);
    store->Save();
  }

  // A command without --data falls back to the profile under HOME. Pointing HOME into the scratch
  // folder keeps such a command away from the real user's profile and lets Snapshot(home) catch a
  // stray write.
  std::map<std::string, std::string> Env() const { return {{"HOME", home.string()}}; }
  Outcome Swing(const std::vector<std::string>& args) const {
    return RunToEnd(SWINGRUN_EXE, args, Env(), scratch.string());
  }

  testing_support::TempFolder folder;
  fs::path scratch, home, homeProfile, data;
};

// Command lines that must be refused: exit status 2, a message naming what is wrong, nothing touched.
struct Refused {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters and digits.
  const char* name;
  std::vector<std::string> args;
  // Looked for as a part of standard error, so a row may give just the option's name when the rest
  // of the wording does not matter.
  std::string message;
};

// Joins the scratch folders of Swingrun with a row of the table; SetUp runs anew for each row, so
// no row sees what another left behind.
class RefusedCommandLine : public Swingrun, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedCommandLine, ExitsTwoNamingItAndTouchesNoProfile) {
  const auto before = Snapshot(home);
  const Outcome r = Swing(GetParam().args);
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // The complaint belongs on standard error; a script reading standard output must get nothing
  // from a refused line.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Snapshot(home), before);
  EXPECT_FALSE(fs::exists(data));
  // Guards the row with `--data --levels 1`: if the option after --data were taken as its value, a
  // folder called "--levels" could appear in the working directory.
  EXPECT_FALSE(fs::exists(fs::current_path() / "--levels"));
}

// Several rows give the same mistake to different commands, or once with "=" and once with a
// space, because a check made for one form need not hold for another. In LevelTooBig, 2147483648
// is one more than a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCommandLine,
    ::testing::Values(
        Refused{"UnknownCommand", {"frobnicate"}, "unknown command 'frobnicate'"},
        Refused{"MisspelledSeed", {"bot", "--sed", "7"}, "unknown option --sed"},
        Refused{"MisspelledSeedOfTheDefaultCommand", {"--sed", "7"}, "unknown option --sed"},
        Refused{"MisspelledOptionOfPlayBot",
                {"play", "--bot", "--level", "2", "--seconds", "1", "--profle", "qa"},
                "unknown option --profle"},
        Refused{"StrayWord", {"bot", "--levels", "1", "again"}, "unexpected word 'again'"},
        Refused{"SecondCommand", {"bot", "play"}, "unexpected word 'play'"},
        Refused{"MissingValue", {"bot", "--levels"}, "--levels"},
        Refused{"MissingValueBeforeAnOption", {"bot", "--fresh", "--data", "--levels", "1"}, "--data"},
        Refused{"EqualsWithoutValue", {"bot", "--fresh", "--data="}, "--data"},
        Refused{"EmptyData", {"bot", "--fresh", "--data", ""}, "--data: needs a value"},
        Refused{"EmptyDataForPlay", {"play", "--data="}, "--data"},
        Refused{"EmptyDataForPrefs", {"prefs", "list", "--data", ""}, "--data: needs a value"},
        Refused{"EmptyDataForAnalytics", {"analytics", "--data", ""}, "--data: needs a value"},
        Refused{"WrongTypeLevels", {"bot", "--levels", "abc"}, "--levels"},
        Refused{"LevelsOutOfRange", {"bot", "--levels", "0"}, "--levels"},
        Refused{"LevelZero", {"bot", "--level", "0"}, "--level"},
        Refused{"LevelTooBig", {"play", "--level", "2147483648"}, "--level"},
        Refused{"NegativeSeed", {"play", "--seed", "-1"}, "--seed"},
        Refused{"SecondsNotANumber", {"play", "--seconds", "nan"}, "--seconds"},
        Refused{"SecondsNegative", {"play", "--bot", "--seconds=-3"}, "--seconds"},
        Refused{"BadProfileName", {"bot", "--profile", "../../etc"}, "invalid profile name"},
        Refused{"MissingContent", {"bot", "--content", "no/such/folder"}, "--content"},
        Refused{"LevelsWithoutTheBot", {"play", "--levels", "2"}, "--levels requires --bot"},
        Refused{"BotSkillWithoutTheBot", {"play", "--bot-aim-error", "10"}, "--bot-aim-error requires --bot"},
        Refused{"NegativeReactionDelay", {"bot", "--bot-reaction-delay=-0.1"}, "--bot-reaction-delay"},
        Refused{"AimErrorNotANumber", {"bot", "--bot-aim-error", "nan"}, "--bot-aim-error"},
        Refused{"NegativeFingerSpeed", {"bot", "--bot-finger-speed", "-1"}, "--bot-finger-speed"},
        Refused{"HumanLikeWithoutTheBot", {"play", "--bot-human-like"}, "--bot-human-like requires --bot"},
        Refused{"FreshWithoutAProfile", {"bot", "--fresh"}, "--fresh wipes a profile"},
        Refused{
            "FreshWithoutAProfileOnPlayBot", {"play", "--bot", "--fresh", "--levels", "1"}, "--fresh wipes a profile"},
        Refused{"FreshWithoutAProfileOnPlay", {"play", "--fresh"}, "--fresh wipes a profile"},
        Refused{"DeleteAllWithoutAProfile", {"prefs", "delete-all"}, "name the one to wipe"},
        Refused{"UnknownPrefsVerb", {"prefs", "drop"}, "unknown sub-command 'drop'"},
        Refused{"PrefsUnknownOption", {"prefs", "list", "--force"}, "unknown option --force"},
        Refused{"TwoContentFolders",
                {"check-content", SWINGRUN_SOURCE_DIR "/content", "--content", SWINGRUN_SOURCE_DIR "/content"},
                "excludes"},
        Refused{"HelpOnNothing", {"help", "nothing"}, "no command 'nothing'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The commands of the executable, as its own help lists them.
std::vector<std::string> Commands(const Outcome& help) {
  // Reads the names from the help text: it skips the "Subcommands:" heading and takes lines for as
  // long as they are indented by two spaces. In "  bot  Plays" the next space is at position 5, so
  // substr(2, 3) gives "bot". Without the heading, find returns npos and substr throws, which
  // fails the test.
  std::vector<std::string> names;
  std::istringstream in(help.out.substr(help.out.find("Subcommands:")));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && line.rfind("  ", 0) == 0) names.push_back(line.substr(2, line.find(' ', 2) - 2));
  return names;
}

TEST_F(Swingrun, HelpOfEveryCommandPrintsItAndDoesNothingElse) {
  const auto before = Snapshot(home);
  const Outcome top = Swing({"--help"});
  ASSERT_EQ(top.code, 0);
  const std::vector<std::string> commands = Commands(top);
  // Checks the parsed list against known names first. If the help's layout changed and Commands
  // found nothing, the loop below would add no lines and the test would pass without covering a
  // single command.
  for (const char* expected : {"analytics", "bot", "check-content", "help", "play", "prefs", "version"}) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), expected), commands.end()) << expected;
  }
  std::vector<std::vector<std::string>> lines{
      {"-h"}, {"help"}, {"prefs", "delete-all", "--help"}, {"help", "prefs", "set"}};
  for (const std::string& c : commands) {
    lines.push_back({c, "--help"});
    lines.push_back({c, "-h"});
    lines.push_back({"help", c});
    // Whatever else the line holds, help wins: nothing is wiped, nothing is played.
    lines.push_back({c, "--fresh", "--data", data.string(), "--levels", "1", "--help"});
  }
  // Each line has to succeed, print a usage text and keep standard error empty. The snapshot after
  // the loop then covers the whole batch, including the lines that carry --fresh.
  for (const auto& args : lines) {
    const Outcome r = Swing(args);
    const std::string shown = args[0] + (args.size() > 1 ? " " + args[1] : "");
    EXPECT_EQ(r.code, 0) << shown << ": " << r.err;
    EXPECT_NE(r.out.find("Usage: swingrun"), std::string::npos) << shown << ": " << r.out;
    EXPECT_EQ(r.err, "") << shown;
  }
  EXPECT_EQ(Snapshot(home), before);
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(Swingrun, EqualsAndSpaceFormsAreTheSame) {
  // Writes with the "=" form and reads back with the space form, so both must lead to the same
  // profile. The last call also puts the options before the verb and names the default profile
  // outright, which must not change the result.
  ASSERT_EQ(Swing({"prefs", "set", "k", "5", "--data=" + data.string()}).code, 0);
  EXPECT_EQ(Swing({"prefs", "get", "k", "--data", data.string()}).out, "5\n");
  EXPECT_EQ(Swing({"prefs", "--data=" + data.string(), "--profile=default", "get", "k"}).out, "5\n");
}

TEST_F(Swingrun, FreshWipesTheNamedProfileAndSaysWhichOnly) {
  const auto homeBefore = Snapshot(home);
  const Outcome r = Swing({"bot", "--fresh", "--data=" + data.string(), "--levels", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The message has to name both profile and folder, since that is how a user notices a wipe aimed
  // at the wrong place.
  EXPECT_NE(r.err.find("wiping profile 'default' in " + data.string()), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(home), homeBefore);
  // The run wipes first and then plays, so a store exists again at its end; this also gives
  // delete-all below something to remove.
  EXPECT_TRUE(fs::exists(data / "default.prefs.sqlite"));

  const Outcome wipe = Swing({"prefs", "delete-all", "--data", data.string()});
  EXPECT_EQ(wipe.code, 0) << wipe.err;
  EXPECT_NE(wipe.err.find("wiping profile 'default' in " + data.string()), std::string::npos) << wipe.err;
  EXPECT_EQ(Swing({"prefs", "list", "--data", data.string()}).out, "");
  EXPECT_EQ(Snapshot(home), homeBefore);
}

TEST_F(Swingrun, ReadingCommandsLeaveTheProfileByteForByte) {
  // A bot run creates the profile that the reading commands are tried on.
  ASSERT_EQ(Swing({"bot", "--levels", "1", "--data", data.string()}).code, 0);
  const auto before = Snapshot(data);
  // Without this file in the first snapshot, the comparison at the end would say nothing about
  // `analytics` leaving its queue alone.
  ASSERT_TRUE(before.count("analytics_queue.sqlite"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"prefs", "list"}, {"prefs", "get", "Data"}, {"analytics"}}) {
    std::vector<std::string> line = args;
    line.insert(line.end(), {"--data", data.string()});
    const Outcome r = Swing(line);
    EXPECT_EQ(r.code, 0) << args[0] << ": " << r.err;
    // Output proves that the command really read the profile; one that did nothing would also
    // leave the bytes unchanged.
    EXPECT_NE(r.out, "") << args[0];
  }
  // Compares names as well as contents, so a leftover side file fails the test just like a changed
  // byte.
  EXPECT_EQ(Snapshot(data), before);
}

TEST_F(Swingrun, BotHonoursTheProfileAndItsLinesNameSceneAndCoins) {
  const Outcome r =
      Swing({"play", "--bot", "--levels", "1", "--data", data.string(), "--profile", "qa", "--seed", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Both checks are needed: the named profile must be used, and the default one must not be
  // created beside it.
  EXPECT_TRUE(fs::exists(data / "qa.prefs.sqlite"));
  EXPECT_FALSE(fs::exists(data / "default.prefs.sqlite"));
  EXPECT_NE(r.out.find("level 1 (Level_1) won"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("coins +"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(total "), std::string::npos) << r.out;
}

TEST_F(Swingrun, LevelStartsTheRunAtThatLevel) {
  const Outcome r = Swing({"bot", "--level", "3", "--levels", "1", "--data", data.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with the text. The run must not print a line for another level first.
  EXPECT_EQ(r.out.rfind("level 3 (Level_3) ", 0), 0u) << r.out;
  // The real start of a level reports it: the analytics queue holds the start of level 3.
  const Outcome events = Swing({"analytics", "--data", data.string()});
  // The event carries the level as players count it, 3, not the stored index 2.
  EXPECT_NE(events.out.find("\"level_started\",\"properties\":{\"level_id\":3}"), std::string::npos) << events.out;
}

TEST_F(Swingrun, TheLargestLevelIndexPrintsAsItIs) {
  {
    fs::create_directories(data);
    auto store = engine::SqliteSettingsStore::Open((data / "default.prefs.sqlite").string());
    ASSERT_TRUE(store);
    // The largest 32-bit int as an index is level 2147483648 to players. That number no longer
    // fits in an int, so adding 1 in 32 bits could not print it. The inner block ends the store's
    // life before the bot opens the same file.
    store->SetString("Data", R"({"Game":{"Level":{"Value":2147483647}}})");
  }
  // Stopped on its first frame, before the session starts that level.
  const Outcome r = Swing({"bot", "--seconds", "0.01", "--data", data.string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("stored level 2147483648,"), std::string::npos) << r.out;
}

// A quit signal to a bot run: the level under way stops, its pending save is written, the summary so
// far is printed and the exit status says which signal it was.
struct QuitCase {
  const char* name;
  int signal;
  int code;
};

// Runs the same check for each signal; the expected exit status comes with the signal.
class BotQuit : public Swingrun, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(BotQuit, WritesThePendingSaveAndPrintsTheSummary) {
  // A thousand levels keep the bot busy long after the signal is sent, so the run cannot end by
  // itself first.
  ChildProcess bot(SWINGRUN_EXE, {"bot", "--levels", "1000", "--data", data.string()}, Env(), scratch.string());
  // Waiting for the second level's line ensures that there is progress to save and that the signal
  // arrives in the middle of a run. Sent right after the start, it might come before either.
  ASSERT_TRUE(bot.WaitForOutput("level 2 (")) << bot.Err();
  bot.Signal(GetParam().signal);
  // The expected status is 128 plus the signal's number: 130 for SIGINT (2), 143 for SIGTERM (15).
  // Wait returns the same number for a child killed by the signal, so the status alone does not
  // prove an orderly end; the lock file, summary and save below do.
  EXPECT_EQ(bot.Wait(std::chrono::seconds(30)), GetParam().code) << bot.Err();
  EXPECT_FALSE(fs::exists(data / "default.lock")) << "the profile's lock file outlived its game";
  const std::string out = bot.Out();
  const size_t at = out.find("stored level ");
  ASSERT_NE(at, std::string::npos) << out;
  // 13 is the length of "stored level ", and stoi stops at the first character that is not a
  // digit. The same goes for 7 and "played " on the next line.
  const int shown = std::stoi(out.substr(at + 13));
  const int played = std::stoi(out.substr(out.find("played ") + 7));
  EXPECT_GE(played, 2);
  // The child has ended by now, so the file holds its final state, and opening it for reading
  // leaves that state as it is.
  auto store = engine::SqliteSettingsStore::OpenForReading((data / "default.prefs.sqlite").string());
  ASSERT_TRUE(store);
  // With exceptions off, broken JSON comes back as a discarded value, which the is_object check
  // below turns into a readable failure.
  const auto save = nlohmann::json::parse(store->GetString("Data"), nullptr, false);
  ASSERT_TRUE(save.is_object()) << store->GetString("Data");
  // The summary counts levels from 1 and the save from 0. Their agreement shows that the last
  // progress was written before the exit, not just printed.
  EXPECT_EQ(save["Game"]["Level"]["Value"].get<int>() + 1, shown);
}

INSTANTIATE_TEST_SUITE_P(Signals, BotQuit,
                         ::testing::Values(QuitCase{"Interrupt", SIGINT, 130}, QuitCase{"Terminate", SIGTERM, 143}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Swingrun, AQuitSignalStopsPlayWithItsSummary) {
  // The time given is far beyond the wait below, so nothing but the signal can end the run in
  // time.
  ChildProcess play(SWINGRUN_EXE, {"play", "--seconds", "1000000", "--data", data.string()}, Env(), scratch.string());
  // The profile's store is opened after the signal handlers are in place.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // `play` is watched through the file system here, not through its output. The loop ends on the
  // file or after 60 seconds, and the assertion after it tells the two apart.
  while (!fs::exists(data / "default.prefs.sqlite") && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(data / "default.prefs.sqlite")) << play.Err();
  play.Signal(SIGINT);
  EXPECT_EQ(play.Wait(std::chrono::seconds(30)), 130) << play.Err();
  // The summary must be the first thing on standard output, as after a run that ends by itself.
  EXPECT_EQ(play.Out().rfind("ran ", 0), 0u) << play.Out();
  EXPECT_FALSE(fs::exists(data / "default.lock")) << "the profile's lock file outlived its game";
}

// A copy of the shipped content whose first level scene cannot be read.
fs::path BrokenContent(const fs::path& scratch) {
  // Works on a copy in the scratch folder, so the checkout's content stays whole. Call it once per
  // scratch folder: the copy is made without an overwrite option and throws if the files are
  // already there.
  const fs::path content = scratch / "content";
  fs::copy(SWINGRUN_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  // The array and the object are never closed, so parsing must fail. The temporary stream is
  // closed at the end of the statement, so the text is on disk before a child reads it.
  std::ofstream(content / "scenes/Level_1.json", std::ios::trunc) << "{ \"objects\": [ ";
  return content;
}

TEST_F(Swingrun, ALevelSceneThatCannotBeBuiltEndsTheRunAtOnce) {
  const fs::path content = BrokenContent(scratch);
  const fs::path trace = scratch / "trace.jsonl";
  const Outcome r = Swing({"bot", "--content", content.string(), "--data", data.string(), "--trace", trace.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("scene 'Level_1' could not be built"), std::string::npos) << r.err;
  // Besides the scene's name, the message has to give the file, which is what a content author
  // needs to find the mistake.
  EXPECT_NE(r.err.find("scenes/Level_1.json"), std::string::npos) << r.err;
  // A run that waited for a hero who never comes would end with the time limit as its reason; this
  // rules that out.
  EXPECT_EQ(r.err.find("time limit"), std::string::npos) << r.err;
  // It ended on the frame the scene failed, not after the level's time limit.
  double last = 0.0;
  std::ifstream in(trace);
  // Keeps the last "t" of the trace, the game time at which the run stopped. Lines that are not
  // JSON objects or have no "t" are passed over.
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("t")) last = j["t"].get<double>();
  }
  EXPECT_LT(last, 1.0);

  // `play` has to give up in the same way. The 30 seconds bound the run should it carry on, in
  // which case the exit status would give it away.
  const Outcome play = Swing({"play", "--content", content.string(), "--data", data.string(), "--seconds", "30"});
  EXPECT_EQ(play.code, 1);
  EXPECT_NE(play.err.find("scene 'Level_1' could not be built"), std::string::npos) << play.err;
  EXPECT_EQ(play.out, "");
}

TEST_F(Swingrun, ContentThatCannotBootEndsEveryGameCommandWithItsError) {
  const fs::path content = BrokenContent(scratch);
  // Breaks the scene list on top of the first level. The list is needed before a scene can be
  // chosen, so the error must name scenes.json.
  std::ofstream(content / "scenes.json", std::ios::trunc) << "[";
  // Both commands load the content for themselves, so each has to report the error and stop
  // without printing a summary.
  for (const char* command : {"bot", "play"}) {
    const Outcome r = Swing({command, "--content", content.string(), "--data", data.string()});
    EXPECT_EQ(r.code, 1) << command;
    EXPECT_NE(r.err.find("scenes.json"), std::string::npos) << command << ": " << r.err;
    EXPECT_NE(r.err.find("cannot be played"), std::string::npos) << command << ": " << r.err;
    EXPECT_EQ(r.out, "") << command;
  }
}

TEST_F(Swingrun, ASceneListWithoutAPlayableLevelIsRefused) {
  struct Case {
    const char* list;
    std::vector<std::string> lines;  // what check-content prints, each line whole
    bool boots;                      // the game commands start (the level then fails to start)
  };
  // In the first case nothing follows the main scene, so the game refuses to start. In the second
  // "Main" is listed again in a level's place: the list is long enough to start with, but the
  // scene has no LevelController, so check-content reports the scene and then the list.
  const Case cases[] = {
      {R"({"scenes": ["Main"]})",
       {"scenes.json: -: scenes: lists no level after the main scene 'Main': there is nothing to play"},
       false},
      {R"({"scenes": ["Main", "Main"]})",
       {"scenes/Main.json: -: -: a level of the scene list without a LevelController: the hero never comes",
        "scenes.json: -: scenes: lists no playable level (a scene with a LevelController)"},
       true},
  };
  const fs::path content = scratch / "content";
  fs::copy(SWINGRUN_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  for (const Case& c : cases) {
    // Truncating replaces the list of the case before, so one copy of the content serves both
    // cases.
    std::ofstream(content / "scenes.json", std::ios::trunc) << c.list;
    const Outcome check = Swing({"check-content", content.string()});
    EXPECT_EQ(check.code, 1) << c.list;
    // The output is compared whole, so an extra finding anywhere else in the shipped content fails
    // this test too.
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(check.out, expected) << c.list;
    // Content that boots does not produce the "cannot be played" message tested below.
    if (c.boots) continue;
    for (const char* command : {"bot", "play"}) {
      const Outcome r = Swing({command, "--content", content.string(), "--data", data.string(), "--seconds", "5"});
      EXPECT_EQ(r.code, 1) << command;
      // The game must repeat check-content's first finding word for word, indented on the line
      // after its own message.
      EXPECT_NE(r.err.find("cannot be played\n  " + c.lines.front()), std::string::npos) << command << ": " << r.err;
      EXPECT_EQ(r.out, "") << command;
    }
  }
}

TEST_F(Swingrun, AnUnreadableSaveIsReportedByTheBot) {
  fs::create_directories(data);
  // Plain text where the database should be: the file exists, so this is not the case of a new
  // profile, but it cannot be opened as one.
  std::ofstream(data / "default.prefs.sqlite") << "not a database";
  const Outcome r = Swing({"bot", "--levels", "1", "--data", data.string()});
  // A damaged save does not stop the bot. The level is still played and the run succeeds, which
  // makes the message on standard error the only sign of the trouble.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("not a readable database"), std::string::npos) << r.err;
}

TEST_F(Swingrun, AnInstalledCopyPlaysFromAnyPrefix) {
  // Installed into a scratch root and moved there, the executable finds its content next to itself,
  // with no trace of the checkout.
  const fs::path root = scratch / "root";
  // Runs CMake's install step on the finished build, so the tree under test is the one a real
  // installation would get.
  const Outcome install = RunToEnd(
      SWINGRUN_CMAKE, {"--install", SWINGRUN_BINARY_DIR, "--prefix", (root / "usr").string()}, Env(), scratch.string());
  ASSERT_EQ(install.code, 0) << install.out << install.err;
  // Moving the tree after the install breaks an absolute path to the prefix that might have been
  // written into it.
  fs::rename(root, scratch / "moved");
  const std::string exe = (scratch / "moved/usr/bin/swingrun").string();
  EXPECT_TRUE(fs::exists(scratch / "moved/usr/share/man/man6/swingrun.6.gz"));
  EXPECT_TRUE(fs::exists(scratch / "moved/usr/share/bash-completion/completions/swingrun"));
  const Outcome version = RunToEnd(exe, {"--version"}, Env(), scratch.string());
  // Adjacent string literals are joined at compile time, so this is the whole expected line with
  // the build's version in it.
  EXPECT_EQ(version.out, "swingrun " SWINGRUN_VERSION "\n");
  const Outcome bot =
      RunToEnd(exe, {"bot", "--levels", "1", "--fresh", "--data", data.string()}, Env(), scratch.string());
  EXPECT_EQ(bot.code, 0) << bot.err;
  // No --content was given, so reaching level 1 shows that the moved executable found its own
  // content.
  EXPECT_EQ(bot.out.rfind("level 1 (Level_1) ", 0), 0u) << bot.out;
}

}  // namespace
