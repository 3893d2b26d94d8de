// `--record FILE` and `swingrun replay FILE`: a session plays back the way it went, a changed one says
// where it went another way, and a record that cannot be played is refused with exit status 3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/record/RecordFormat.h"
#include "engine/record/RecordReader.h"
#include "engine/record/RecordSink.h"
#include "engine/record/RecordWriter.h"
#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    fs::create_directories(scratch / "home");
  }
  Outcome Swing(const std::vector<std::string>& args) const {
    return RunToEnd(SWINGRUN_EXE, args, {{"HOME", (scratch / "home").string()}}, scratch.string());
  }
  // Eight seconds of the bot on level 1: the run starts and the first enemies fall.
  fs::path BotRecord() {
    const fs::path record = scratch / "bot.swrec";
    const Outcome made = Swing(
        {"bot", "--level", "1", "--seconds", "8", "--data", (scratch / "made").string(), "--record", record.string()});
    EXPECT_EQ(made.code, 0) << made.err;
    return record;
  }
  // The record read, changed by `change` and written back whole.
  fs::path Changed(const fs::path& from, const std::string& name, void (*change)(engine::Record&)) {
    engine::Record r;
    std::string why;
    EXPECT_TRUE(engine::RecordReader::ReadFile(from.string(), r, &why)) << why;
    change(r);
    const fs::path to = scratch / name;
    engine::FileRecordSink sink;
    EXPECT_TRUE(sink.Open(to.string()));
    EXPECT_TRUE(engine::WriteRecord(r, sink));
    return to;
  }

  testing_support::TempFolder folder;
  fs::path scratch;
};

TEST_F(Replay, ABotSessionAndAPlayedOnePlayBackAsTheyWent) {
  const fs::path bot = BotRecord();
  const Outcome replayed = Swing({"replay", bot.string()});
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("the replay matches the record"), std::string::npos) << replayed.out;

  const fs::path played = scratch / "play.swrec";
  const Outcome made =
      Swing({"play", "--seconds", "3", "--data", (scratch / "played").string(), "--record", played.string()});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(Swing({"replay", played.string()}).code, 0);
}

TEST_F(Replay, AChangedTouchIsFoundAtTheFirstCheckpointAfterIt) {
  const fs::path bot = BotRecord();
  // Every pointer event from frame 200 on is moved 80 pixels to the left: the weapon swings elsewhere.
  const fs::path changed = Changed(bot, "changed.swrec", [](engine::Record& r) {
    for (std::size_t f = 200; f < r.frames.size(); ++f) {
      for (std::uint32_t i = 0; i < r.frames[f].pointerCount; ++i)
        r.pointers[r.frames[f].firstPointer + i].position.x -= 80.0f;
    }
  });
  const Outcome replayed = Swing({"replay", changed.string()});
  EXPECT_EQ(replayed.code, 1) << replayed.out << replayed.err;
  EXPECT_NE(replayed.err.find("went another way at frame"), std::string::npos) << replayed.err;
  // Checkpoints come every 15 frames: the first one after the change is the one named.
  EXPECT_NE(replayed.err.find("same up to frame 195"), std::string::npos) << replayed.err;
}

TEST_F(Replay, ARecordCutShortByAKillPlaysUpToWhereItStops) {
  const std::string bytes = ReadBytes(BotRecord());
  const fs::path cut = scratch / "cut.swrec";
  WriteBytes(cut, bytes.substr(0, bytes.size() * 2 / 3));
  const Outcome replayed = Swing({"replay", cut.string()});
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("without its final state"), std::string::npos) << replayed.out;
}

TEST_F(Replay, WhatCannotBePlayedIsRefusedWithExitThree) {
  const fs::path bot = BotRecord();
  const std::string bytes = ReadBytes(bot);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // A bit of the header chunk's text: inside a payload, whatever the game recorded after it (a flip in a
  // chunk's length can read as a record cut short, which plays).
  std::string flipped = bytes;
  flipped[engine::record_format::kFileHeaderSize + engine::record_format::kChunkHeadSize + 2] ^= 0x10;
  std::string version = bytes;
  version[8] = 7;
  const fs::path otherContent = Changed(bot, "other.swrec", [](engine::Record& r) {
    nlohmann::json h = nlohmann::json::parse(r.header);
    h["content_sha256"] = std::string(64, '0');
    r.header = h.dump();
  });
  const std::vector<Case> cases = {
      {"a flipped bit", flipped, "damaged"},
      {"another layout", version, "layout version 7"},
      {"not a record", "hello, world", "not a swingrun record"},
      {"other content", ReadBytes(otherContent), "other content"},
  };
  for (const Case& c : cases) {
    const fs::path p = scratch / "bad.swrec";
    WriteBytes(p, c.bytes);
    const Outcome replayed = Swing({"replay", p.string()});
    EXPECT_EQ(replayed.code, 3) << c.name << ": " << replayed.err;
    EXPECT_NE(replayed.err.find(c.says), std::string::npos) << c.name << ": " << replayed.err;
  }
  EXPECT_EQ(Swing({"replay", (scratch / "missing.swrec").string()}).code, 3);
  EXPECT_EQ(Swing({"replay", bot.string(), "--shot", "1"}).code, 2);  // --shot wants --out
}

TEST_F(Replay, AReplayLeavesThePlayersProfileAlone) {
  const fs::path bot = BotRecord();
  const fs::path made = scratch / "made";
  std::map<std::string, std::string> before;
  for (const auto& e : fs::recursive_directory_iterator(made)) {
    if (e.is_regular_file()) before[e.path().string()] = ReadBytes(e.path());
  }
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(Swing({"replay", bot.string()}).code, 0);
  std::map<std::string, std::string> after;
  for (const auto& e : fs::recursive_directory_iterator(made)) {
    if (e.is_regular_file()) after[e.path().string()] = ReadBytes(e.path());
  }
  EXPECT_EQ(after, before);
  EXPECT_TRUE(fs::is_empty(scratch / "home"));
}

TEST_F(Replay, ARecordThatCannotBeWrittenFailsTheRun) {
  const Outcome made =
      Swing({"bot", "--level", "1", "--seconds", "3", "--data", (scratch / "d").string(), "--record", "/dev/full"});
  EXPECT_EQ(made.code, 1);
  EXPECT_NE(made.err.find("writing the record /dev/full failed"), std::string::npos) << made.err;
  const Outcome refused = Swing({"play", "--seconds", "1", "--record", "/nonexistent/r.swrec"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("/nonexistent/r.swrec"), std::string::npos) << refused.err;
}

}  // namespace
