#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProfileLock.h"
#include "support/TempFolder.h"
#include "tests/engine/platform/RunSwingrun.h"

namespace {

using engine::ProfileLock;

TEST(ProfileLock, ASecondHolderOfTheSameProfileIsRefusedByName) {
  testing_support::TempFolder dir;
  std::string error;
  auto first = ProfileLock::Acquire(dir.Path().string(), "alice", &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(ProfileLock::Acquire(dir.Path().string(), "alice", &error), nullptr);
  EXPECT_NE(error.find("profile 'alice'"), std::string::npos) << error;
  EXPECT_NE(error.find("in use by another game"), std::string::npos) << error;
  EXPECT_NE(error.find("process " + std::to_string(getpid())), std::string::npos) << error;
  // Another profile in the same folder is free.
  EXPECT_NE(ProfileLock::Acquire(dir.Path().string(), "bob", &error), nullptr) << error;
  // Released with its holder, and the file goes with it.
  const std::string file = first->Path();
  EXPECT_TRUE(std::ifstream(file).good()) << file;
  first.reset();
  EXPECT_FALSE(std::ifstream(file).good()) << file;
  EXPECT_NE(ProfileLock::Acquire(dir.Path().string(), "alice", &error), nullptr) << error;
}

// The lock is held across processes, and a game that is killed leaves no lock behind.
TEST(ProfileLock, IsHeldAcrossProcessesAndGoesWithAKilledHolder) {
  testing_support::TempFolder dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto lock = ProfileLock::Acquire(dir.Path().string(), "default");
    const char ok = lock ? '1' : '0';
    if (write(ready[1], &ok, 1) != 1) _exit(3);
    pause();  // held until killed
    _exit(0);
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, '1');

  std::string error;
  EXPECT_EQ(ProfileLock::Acquire(dir.Path().string(), "default", &error), nullptr);
  EXPECT_NE(error.find("process " + std::to_string(child)), std::string::npos) << error;
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Its file stays behind and is taken over.
  EXPECT_TRUE(std::ifstream(engine::ProfileLockPath(dir.Path().string(), "default")).good());
  EXPECT_NE(ProfileLock::Acquire(dir.Path().string(), "default", &error), nullptr) << error;
}

TEST(ProfileLock, APlaceThatCannotHoldALockIsAnError) {
  testing_support::TempFolder dir;
  const std::string file = dir.File("file");
  std::ofstream(file) << "x";
  // A regular file in place of the folder, a profile name that would leave the folder, and an
  // empty folder name.
  for (const auto& [folder, profile] :
       {std::pair<std::string, std::string>{file, "default"}, {dir.Path().string(), "../escape"}, {"", "default"}}) {
    std::string error;
    EXPECT_EQ(ProfileLock::Acquire(folder, profile, &error), nullptr) << folder << " " << profile;
    EXPECT_FALSE(error.empty());
  }
}

// A second game on a profile is refused before it can open the store: its writes would put the first
// game's progress back.
TEST(ProfileLock, ASecondGameOnTheSameProfileIsRefused) {
  testing_support::TempFolder dir;
  engine::Engine first;
  std::string error;
  ASSERT_TRUE(engine::InstallDesktopPlatform(first, dir.Path().string(), "default", &error)) << error;
  first.GetSystem<engine::Platform>().Store().SetInt("level", 19);
  {
    engine::Engine second;
    EXPECT_FALSE(engine::InstallDesktopPlatform(second, dir.Path().string(), "default", &error));
    EXPECT_NE(error.find("profile 'default'"), std::string::npos) << error;
    engine::SettingsStore& store = second.GetSystem<engine::Platform>().Store();
    EXPECT_FALSE(store.HasKey("level"));  // not the profile's store
    // The refused engine still has a usable store of its own. This 9 must stay there, which the
    // final check for 19 in the first engine proves.
    store.SetInt("level", 9);
    EXPECT_TRUE(engine::InstallDesktopPlatform(second, dir.Path().string(), "other", &error)) << error;
  }
  EXPECT_EQ(first.GetSystem<engine::Platform>().Store().GetInt("level"), 19);
}

// What a player sees: the game started on a profile that another game holds stops at once and says
// which profile it is.
TEST(ProfileLock, PlayOnAProfileAnotherGameHoldsDoesNotStart) {
  testing_support::TempFolder dir;
  const std::string data = dir.File("data");
  auto held = ProfileLock::Acquire(data, "default");
  ASSERT_NE(held, nullptr);
  const SwingrunResult r =
      RunSwingrun({"play", "--seconds", "0.1", "--data", data}, dir.File("home"), dir.File("stderr.txt"));
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("profile 'default'"), std::string::npos) << r.err;
  // Opening an ifstream never creates a file, so a failed open shows that the refused game did not
  // create the database.
  EXPECT_FALSE(std::ifstream(engine::ProfileStorePath(data, "default")).good()) << "the store was opened";
  // Without this release the second run would be refused as well.
  held.reset();
  const SwingrunResult free =
      RunSwingrun({"play", "--seconds", "0.1", "--data", data}, dir.File("home"), dir.File("stderr.txt"));
  EXPECT_EQ(free.code, 0) << free.err;
}

}  // namespace
