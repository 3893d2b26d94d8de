// The play record's file: what is written is read back exactly, and anything damaged is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/record/RecordFormat.h"
#include "engine/record/RecordReader.h"
#include "engine/record/RecordSink.h"
#include "engine/record/RecordWriter.h"

namespace {

using engine::PointerAction;
using engine::Record;
using engine::RecordReader;

// Two and a half seconds of play: a drag, a second finger, a change of frame length, a note, a
// checkpoint per second and an end.
std::vector<unsigned char> SampleRecord(bool finish = true) {
  engine::MemoryRecordSink sink;
  engine::RecordWriter writer(sink, R"({"seed":7})");
  for (int f = 0; f < 150; ++f) {
    if (f == 10) writer.Pointer(PointerAction::Down, 0, {100.5f, 200.25f});
    if (f > 10 && f < 70) writer.Pointer(PointerAction::Move, 0, {100.5f + f, 200.25f - f * 0.5f});
    if (f == 40) writer.Pointer(PointerAction::Down, 1, {5.0f, 6.0f});
    if (f == 41) writer.Pointer(PointerAction::Up, 1, {5.0f, 6.0f});
    if (f == 70) writer.Pointer(PointerAction::Up, 0, {170.5f, 165.25f});
    if (f == 90) writer.Note(R"({"pause":true})");
    writer.EndFrame(f < 100 ? 1.0f / 60.0f : 1.0f / 30.0f);
    if (f % 60 == 59) writer.Checkpoint(0x1234567890ABCDEFull + static_cast<unsigned>(f));
  }
  if (finish) {
    EXPECT_TRUE(writer.Finish(R"({"coins":3})"));
  } else {
    writer.Flush();
  }
  return sink.Bytes();
}

TEST(RecordFile, WhatIsWrittenIsReadBack) {
  const auto bytes = SampleRecord();
  Record r;
  std::string why;
  ASSERT_TRUE(RecordReader::Parse(bytes.data(), bytes.size(), r, &why)) << why;
  EXPECT_EQ(r.header, R"({"seed":7})");
  ASSERT_EQ(r.frames.size(), 150u);
  EXPECT_FLOAT_EQ(r.frames[0].dt, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(r.frames[120].dt, 1.0f / 30.0f);
  // Frame 10 delivers the first press; frame 40 a move and the second finger's press.
  ASSERT_EQ(r.frames[10].pointerCount, 1u);
  const auto& down = r.pointers[r.frames[10].firstPointer];
  EXPECT_EQ(down.action, PointerAction::Down);
  EXPECT_EQ(down.position.x, 100.5f);
  EXPECT_EQ(down.position.y, 200.25f);
  ASSERT_EQ(r.frames[40].pointerCount, 2u);
  EXPECT_EQ(r.pointers[r.frames[40].firstPointer + 1].pointerId, 1);
  EXPECT_EQ(r.frames[100].pointerCount, 0u);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(r.notes[0].frame, 90u);
  EXPECT_EQ(r.notes[0].json, R"({"pause":true})");
  ASSERT_EQ(r.checkpoints.size(), 2u);
  EXPECT_EQ(r.checkpoints[1].frame, 120u);
  EXPECT_EQ(r.checkpoints[1].stateHash, 0x1234567890ABCDEFull + 119u);
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(r.cutShort);
  EXPECT_EQ(r.end, R"({"coins":3})");
}

TEST(RecordFile, AMinuteOfDraggingIsSmall) {
  engine::MemoryRecordSink sink;
  engine::RecordWriter writer(sink, "{}");
  for (int f = 0; f < 3600; ++f) {
    writer.Pointer(f == 0 ? PointerAction::Down : PointerAction::Move, 0, {f * 0.37f, 500.0f - f * 0.11f});
    writer.EndFrame(1.0f / 60.0f);
  }
  writer.Finish("{}");
  EXPECT_LT(sink.Bytes().size(), 100u * 1024u);
}

// A game killed at any moment leaves a prefix of its file: every such prefix is either refused with a
// reason (too short to be a record) or read as the frames up to its last whole chunk.
TEST(RecordFile, EveryPrefixIsReadUpToItsLastWholeChunkOrRefused) {
  const auto bytes = SampleRecord();
  Record whole;
  ASSERT_TRUE(RecordReader::Parse(bytes.data(), bytes.size(), whole, nullptr));
  std::size_t lastFrames = 0;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    Record r;
    std::string why;
    if (!RecordReader::Parse(bytes.data(), n, r, &why)) {
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(lastFrames, 0u) << "a longer prefix refused at " << n << ": " << why;
      continue;
    }
    EXPECT_FALSE(r.ended) << n;
    EXPECT_GE(r.frames.size(), lastFrames) << n;
    lastFrames = r.frames.size();
    for (std::size_t i = 0; i < r.frames.size(); ++i) ASSERT_EQ(r.frames[i].dt, whole.frames[i].dt);
  }
  EXPECT_GT(lastFrames, 100u);
}

TEST(RecordFile, AnyFlippedBitIsRefusedWithAReason) {
  const auto bytes = SampleRecord();
  // Every bit of the first 400 bytes and of the last 100 (magic, version, header, first frames, end).
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < 400 && i < bytes.size(); ++i) at.push_back(i);
  for (std::size_t i = bytes.size() - 100; i < bytes.size(); ++i) at.push_back(i);
  for (std::size_t i : at) {
    if (i >= 10 && i < 12) continue;  // the reserved bytes of the file header
    for (int bit = 0; bit < 8; ++bit) {
      auto damaged = bytes;
      damaged[i] ^= static_cast<unsigned char>(1u << bit);
      Record r;
      std::string why;
      const bool read = RecordReader::Parse(damaged.data(), damaged.size(), r, &why);
      // A flip in a chunk's length may make it run past the end: read as cut short, never as whole.
      if (read) {
        EXPECT_TRUE(r.cutShort && !r.ended) << "byte " << i << " bit " << bit;
      } else {
        EXPECT_FALSE(why.empty());
      }
    }
  }
}

TEST(RecordFile, RefusalsSayWhatIsWrong) {
  const auto good = SampleRecord();
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* says;
  };
  auto withVersion = good;
  withVersion[8] = 9;
  auto hugeChunk = good;
  hugeChunk[engine::record_format::kFileHeaderSize + 4] = 0x7F;  // the header chunk's length
  std::vector<unsigned char> notARecord = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
  auto trailing = good;
  trailing.insert(trailing.end(), good.begin() + engine::record_format::kFileHeaderSize, good.end());
  const std::vector<Case> cases = {
      {"another layout version", withVersion, "layout version 9"},
      {"a chunk larger than any", hugeChunk, "larger than any game writes"},
      {"not a record", notARecord, "not a swingrun record"},
      {"empty", {}, "not a swingrun record"},
      {"data after the end", trailing, "after the record's end"},
  };
  for (const Case& c : cases) {
    Record r;
    std::string why;
    EXPECT_FALSE(RecordReader::Parse(c.bytes.data(), c.bytes.size(), r, &why)) << c.name;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
  }
}

TEST(RecordFile, AFullDiskIsReportedNotHidden) {
  engine::FileRecordSink sink;
  ASSERT_TRUE(sink.Open("/dev/full"));
  engine::RecordWriter writer(sink, "{}");
  for (int f = 0; f < 120; ++f) writer.EndFrame(1.0f / 60.0f);
  EXPECT_FALSE(writer.Finish("{}"));
  EXPECT_FALSE(writer.Ok());
  EXPECT_NE(writer.Error().find("No space"), std::string::npos) << writer.Error();
}

TEST(RecordFile, AMissingFileIsRefusedByName) {
  Record r;
  std::string why;
  EXPECT_FALSE(RecordReader::ReadFile("/nonexistent/x.swrec", r, &why));
  EXPECT_NE(why.find("/nonexistent/x.swrec"), std::string::npos);
}

}  // namespace

namespace {

TEST(RecordFile, ARecordWrittenAgainIsTheSame) {
  const auto bytes = SampleRecord();
  Record first;
  ASSERT_TRUE(RecordReader::Parse(bytes.data(), bytes.size(), first, nullptr));
  engine::MemoryRecordSink sink;
  ASSERT_TRUE(engine::WriteRecord(first, sink));
  Record second;
  std::string why;
  ASSERT_TRUE(RecordReader::Parse(sink.Bytes().data(), sink.Bytes().size(), second, &why)) << why;
  EXPECT_EQ(second.header, first.header);
  ASSERT_EQ(second.frames.size(), first.frames.size());
  for (std::size_t i = 0; i < first.frames.size(); ++i) {
    EXPECT_EQ(second.frames[i].dt, first.frames[i].dt);
    EXPECT_EQ(second.frames[i].pointerCount, first.frames[i].pointerCount);
  }
  ASSERT_EQ(second.pointers.size(), first.pointers.size());
  for (std::size_t i = 0; i < first.pointers.size(); ++i)
    EXPECT_EQ(second.pointers[i].position, first.pointers[i].position);
  ASSERT_EQ(second.checkpoints.size(), first.checkpoints.size());
  for (std::size_t i = 0; i < first.checkpoints.size(); ++i) {
    EXPECT_EQ(second.checkpoints[i].frame, first.checkpoints[i].frame);
  }
  ASSERT_EQ(second.notes.size(), 1u);
  EXPECT_EQ(second.notes[0].frame, 90u);
  EXPECT_EQ(second.end, first.end);
}

}  // namespace
