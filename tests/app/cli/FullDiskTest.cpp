// Writers on a disk that will not take their bytes (a file size limit, a full device): a file written
// whole is either all there or not there at all, a file written as it goes stops with its reason, and
// the command says so with exit status 1, never "wrote" and 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    data = scratch / "data";
  }
  // swingrun with its files limited to `kb` KiB each (RLIMIT_FSIZE); the signal a process gets at the
  // limit is ignored, so that the write fails as on a full disk.
  Outcome Limited(int kb, const std::vector<std::string>& args) const {
    std::vector<std::string> shell{"-c", "trap '' XFSZ; ulimit -f " + std::to_string(kb) + "; exec \"$0\" \"$@\"",
                                   SWINGRUN_EXE};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunToEnd("/bin/sh", shell, {{"HOME", scratch.string()}}, scratch.string());
  }
  // Nothing but `keep` in `dir`: no .part left behind.
  static std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempFolder folder;
  fs::path scratch, data;
};

TEST_F(FullDisk, AShotThatDoesNotFitLeavesNoPictureAndExitsOne) {
  const fs::path out = scratch / "pictures";
  fs::create_directories(out);
  const std::vector<std::string> shot{"shot",   "--level", "1",      "--seconds",   "0.2",
                                      "--size", "270x480", "--data", data.string(), "--out"};
  auto args = shot;
  args.push_back((out / "level1.png").string());
  // The profile's files fit in 64 KiB; the picture of that size does not.
  const Outcome r = Limited(64, args);
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("level1.png"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  EXPECT_TRUE(Names(out).empty());

  // Over an older picture: that one stays as it was.
  std::ofstream(out / "level1.png", std::ios::binary) << "an older picture";
  EXPECT_EQ(Limited(64, args).code, 1);
  EXPECT_EQ(Read(out / "level1.png"), "an older picture");
  EXPECT_EQ(Names(out), std::vector<std::string>{"level1.png"});

  // With room, the same command writes it whole.
  const Outcome fits = Limited(1 << 20, args);
  EXPECT_EQ(fits.code, 0) << fits.err;
  EXPECT_EQ(Read(out / "level1.png").substr(1, 3), "PNG");
  EXPECT_EQ(Names(out), std::vector<std::string>{"level1.png"});
}

TEST_F(FullDisk, AReportThatDoesNotFitLeavesNoPartFile) {
  const fs::path out = scratch / "report";
  const Outcome r = Limited(16, {"report", "--levels", "1", "--seeds", "1", "--jobs", "1", "--out", out.string()});
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  for (const std::string& name : Names(out)) EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

TEST_F(FullDisk, ATraceOnAFullDeviceEndsTheBotWithExitOne) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const Outcome r = Limited(1 << 20, {"bot", "--levels", "1", "--data", data.string(), "--trace", "/dev/full"});
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("writing the trace /dev/full failed: No space left on device"), std::string::npos) << r.err;
}

}  // namespace
