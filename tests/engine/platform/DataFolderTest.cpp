/*
 * Checks which folder the engine picks for its data and which profile names it accepts. Both rules
 * are tested as tables of input and expected result, and the environment is passed in as a lookup
 * function, so the process's real variables play no part.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/DataFolder.h"

namespace {

struct FolderCase {
  const char* name;
  std::string commandLine;
  std::map<std::string, std::string> env;
  std::string expected;
};

class DataFolderRule : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderRule, PicksTheFirstSourceThatIsSet) {
  const auto& env = GetParam().env;
  // Answers as getenv does: null for a missing variable, but an empty string for one set to
  // nothing, so both cases reach the rule. The pointers stay valid because the map belongs to the
  // test parameter.
  auto lookup = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(engine::ResolveDataFolder(GetParam().commandLine, lookup), GetParam().expected);
}

// Sets every source at once, so a row using it shows which one wins.
const std::map<std::string, std::string> kAll = {
    {"SWINGRUN_DATA", "/env/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};

// SWINGRUN_DATA and the command line are used as they stand, while the shared folders get a
// subfolder: /xdg becomes /xdg/swingrun. With no source the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Folders, DataFolderRule,
    ::testing::Values(
        FolderCase{"CommandLineFirst", "/cli", kAll, "/cli"}, FolderCase{"ThenEnvironment", "", kAll, "/env/data"},
        FolderCase{"ThenXdg", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/swingrun"},
        FolderCase{"ThenHome", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/swingrun"},
        FolderCase{"EmptyVariablesCountAsUnset",
                   "",
                   {{"SWINGRUN_DATA", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
                   "/h/.local/share/swingrun"},
        FolderCase{
            "RelativeXdgIsIgnored", "", {{"XDG_DATA_HOME", "rel/dir"}, {"HOME", "/h"}}, "/h/.local/share/swingrun"},
        FolderCase{"NothingKnown", "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ProfileName : public ::testing::TestWithParam<std::pair<std::string, bool>> {};

TEST_P(ProfileName, OnlyPlainNamesAreAccepted) {
  EXPECT_EQ(engine::IsValidProfileName(GetParam().first), GetParam().second) << GetParam().first;
}

// 64 characters is the longest name accepted. The explicit length 3 carries the zero byte into the
// name instead of cutting it to "a".
INSTANTIATE_TEST_SUITE_P(
    ProfileNames, ProfileName,
    ::testing::Values(std::pair{std::string("default"), true}, std::pair{std::string("qa-2_b"), true},
                      std::pair{std::string(64, 'p'), true}, std::pair{std::string(65, 'p'), false},
                      std::pair{std::string(""), false}, std::pair{std::string(".."), false},
                      std::pair{std::string("../etc/x"), false}, std::pair{std::string("a/b"), false},
                      std::pair{std::string("/abs"), false}, std::pair{std::string("a b"), false},
                      std::pair{std::string("a\0b", 3), false}, std::pair{std::string("prof\xc3\xa9"), false}));

}  // namespace
