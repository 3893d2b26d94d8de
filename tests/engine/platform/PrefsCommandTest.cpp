/*
 * Runs the `swingrun prefs` command as a separate process and checks its exit code, its output and
 * the files it leaves in a data folder. RunIn adds `--data` with a folder inside the test's
 * temporary folder and passes on to Run, which puts `prefs` in front and calls RunSwingrun. Since
 * each call is a new process, a value set by one call and read by the next has gone through the
 * file. The exit codes checked are 0 for success, 1 for a missing key or an unreadable store and 2
 * for a bad command line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/SqliteSettingsStore.h"
#include "support/TempFolder.h"
#include "tests/engine/platform/RunSwingrun.h"

namespace {

using Result = SwingrunResult;

// Runs `swingrun prefs ARGS...` with a clean data environment (plus `env`, e.g. "SWINGRUN_DATA=/x").
class PrefsCommand : public ::testing::Test {
 protected:
  Result Run(std::vector<std::string> args, const std::string& env = "") {
    args.insert(args.begin(), "prefs");
    return RunSwingrun(args, dir_.File("home"), dir_.File("stderr.txt"), env);
  }
  // The option goes last, after the words of the case, so an empty list becomes `prefs --data
  // FOLDER`, still without a verb.
  Result RunIn(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(data_);
    return Run(args);
  }

  testing_support::TempFolder dir_;
  // Must stay below dir_, because members are initialised in order of declaration and this one
  // calls dir_.File. Nothing creates the folder here, so a test can tell from its absence that a
  // command wrote nothing.
  std::string data_ = dir_.File("data");
};

// How `set` chooses the kind of a value.
struct SetCase {
  const char* name;
  // Words put after the value on the command line, such as an option that forces the kind.
  std::vector<std::string> extra;
  std::string value;
  std::string kind;
  std::string shown;
};

class PrefsSet : public PrefsCommand, public ::testing::WithParamInterface<SetCase> {};

TEST_P(PrefsSet, StoresTheKindTheValueLooksLike) {
  std::vector<std::string> args = {"set", "k", GetParam().value};
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
  const Result set = RunIn(args);
  ASSERT_EQ(set.code, 0) << set.err;
  // `shown` differs from `value` where a number is printed in another form: `set k 2e3` answers
  // `k`, `float`, `2000`, with tabs between.
  EXPECT_EQ(set.out, "k\t" + GetParam().kind + "\t" + GetParam().shown + "\n");
  EXPECT_EQ(RunIn({"get", "k"}).out, GetParam().shown + "\n");
  EXPECT_EQ(RunIn({"list"}).out, "k\t" + GetParam().kind + "\t" + GetParam().shown + "\n");
}

// 4294967296 is 2 to the power 32, too big for a 32-bit int, so it becomes a float. Being a power
// of two it is held exactly and prints with the same digits.
INSTANTIATE_TEST_SUITE_P(
    PrefsValues, PrefsSet,
    ::testing::Values(
        SetCase{"Int", {}, "42", "int", "42"}, SetCase{"NegativeInt", {}, "-7", "int", "-7"},
        SetCase{"Float", {}, "1.5", "float", "1.5"}, SetCase{"Exponent", {}, "2e3", "float", "2000"},
        SetCase{"TooBigForInt", {}, "4294967296", "float", "4294967296"},
        SetCase{"Text", {}, "hello world", "string", "hello world"},
        SetCase{"InfinityIsText", {}, "inf", "string", "inf"}, SetCase{"HexIsText", {}, "0x10", "string", "0x10"},
        SetCase{"ForcedString", {"--string"}, "42", "string", "42"},
        SetCase{"QuotesAndSql", {}, "'); DELETE FROM settings; --", "string", "'); DELETE FROM settings; --"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsCommand, GetDataPrintsTheSaveDocumentTheGameWrote) {
  const std::string doc = R"({"Game":{"Level":{"Value":4},"Coins":{"Value":120}}})";
  {
    // The block ends the store's life before the command starts, so the command reads what has
    // reached the disk and shares nothing with an open store.
    auto store = engine::SqliteSettingsStore::Open(data_ + "/default.prefs.sqlite");
    ASSERT_TRUE(store);
    store->SetString("Data", doc);
    store->SetInt("session_count", 3);
  }
  const Result r = RunIn({"get", "Data"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, doc + "\n");
}

TEST_F(PrefsCommand, DeleteAndDeleteAllReachTheFile) {
  ASSERT_EQ(RunIn({"set", "a", "1"}).code, 0);
  ASSERT_EQ(RunIn({"set", "b", "2"}).code, 0);
  ASSERT_EQ(RunIn({"delete", "a"}).code, 0);
  EXPECT_EQ(RunIn({"list"}).out, "b\tint\t2\n");
  // Deleting is not silent about an absent key: the second delete of `a` ends with 1 and names the
  // key.
  const Result missing = RunIn({"delete", "a"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("no key 'a'"), std::string::npos);
  ASSERT_EQ(RunIn({"delete-all"}).code, 0);
  EXPECT_EQ(RunIn({"list"}).out, "");
}

TEST_F(PrefsCommand, ProfilesAreSeparateFiles) {
  ASSERT_EQ(RunIn({"set", "k", "1", "--profile", "qa"}).code, 0);
  EXPECT_EQ(RunIn({"get", "k", "--profile", "qa"}).out, "1\n");
  EXPECT_EQ(RunIn({"get", "k"}).code, 1);
}

TEST_F(PrefsCommand, DataFolderComesFromTheEnvironmentWithoutDataOption) {
  // RunSwingrun pastes `env` into the shell command as it is, so the value has to be quoted here.
  // It lands after the options that unset SWINGRUN_DATA and therefore takes effect.
  ASSERT_EQ(Run({"set", "k", "5"}, "SWINGRUN_DATA=" + ShellQuote(data_)).code, 0);
  EXPECT_EQ(RunIn({"get", "k"}).out, "5\n");
  // Without either, the XDG rule falls back to the home folder.
  ASSERT_EQ(Run({"set", "h", "6"}).code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("home/.local/share/swingrun/default.prefs.sqlite")));
}

TEST_F(PrefsCommand, ReadingAMissingProfileCreatesNothing) {
  const Result list = RunIn({"list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, "");
  EXPECT_EQ(RunIn({"get", "Data"}).code, 1);
  // Not even the folder may appear, since reading a profile that was never written must leave no
  // trace.
  EXPECT_FALSE(std::filesystem::exists(data_));
}

// Bad command lines say what is wrong and change nothing.
struct BadCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

class PrefsBadInput : public PrefsCommand, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PrefsBadInput, IsRefusedWithUsage) {
  const Result r = RunIn(GetParam().args);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--help' for its options"), std::string::npos);
  // The refusal has to come before the data folder is made, even for `set` with a bad profile
  // name.
  EXPECT_FALSE(std::filesystem::exists(data_));
}

INSTANTIATE_TEST_SUITE_P(
    PrefsArgs, PrefsBadInput,
    ::testing::Values(BadCase{"NoVerb", {}, "A subcommand is required"},
                      BadCase{"UnknownVerb", {"drop"}, "unknown sub-command 'drop'"},
                      BadCase{"SetWithoutValue", {"set", "k"}, "VALUE is required"},
                      BadCase{"GetTwoKeys", {"get", "a", "b"}, "unexpected word 'b'"},
                      BadCase{"UnknownOption", {"list", "--force"}, "unknown option --force"},
                      BadCase{"TraversingProfile", {"set", "k", "1", "--profile", "../../etc"}, "invalid profile"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names of the files in the data folder.
std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted to let two listings be
  // compared as vectors.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PrefsCommand, ReadingAnUnreadableProfileReportsItAndLeavesItAsItIs) {
  std::filesystem::create_directories(data_);
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the command runs.
  std::ofstream(data_ + "/default.prefs.sqlite") << "garbage";
  // Both verbs run on the same file, so the second also meets whatever the first left behind.
  for (const std::vector<std::string>& read : {std::vector<std::string>{"list"}, {"get", "Data"}}) {
    const Result r = RunIn(read);
    EXPECT_EQ(r.code, 1) << read[0];
    EXPECT_NE(r.err.find("cannot read settings store"), std::string::npos) << r.err;
    // Exactly one name means no moved-aside copy and no database side files were left next to it.
    EXPECT_EQ(Files(data_), std::vector<std::string>{"default.prefs.sqlite"}) << read[0];
  }
  std::ifstream in(data_ + "/default.prefs.sqlite");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage");
}

TEST_F(PrefsCommand, WritingToAnUnreadableProfileMovesItAsideNotDeleted) {
  std::filesystem::create_directories(data_);
  std::ofstream(data_ + "/default.prefs.sqlite") << "garbage";
  const Result r = RunIn({"set", "k", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("not a readable database"), std::string::npos) << r.err;
  int aside = 0;
  // Each comparison adds 0 or 1. The fresh database that takes the old name lacks the mark and is
  // not counted.
  for (const std::string& name : Files(data_)) aside += name.find(".unreadable-") != std::string::npos;
  EXPECT_EQ(aside, 1);
}

TEST_F(PrefsCommand, ReadingAGoodProfileLeavesItsFilesByteForByte) {
  ASSERT_EQ(RunIn({"set", "k", "1"}).code, 0);
  // Names and bytes are recorded once the writing process has ended, so a later difference can
  // only come from the two reads.
  const std::vector<std::string> before = Files(data_);
  std::ifstream in(data_ + "/default.prefs.sqlite", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(RunIn({"list"}).out, "k\tint\t1\n");
  EXPECT_EQ(RunIn({"get", "k"}).out, "1\n");
  EXPECT_EQ(Files(data_), before);
  std::ifstream again(data_ + "/default.prefs.sqlite", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), bytes);
}

}  // namespace
