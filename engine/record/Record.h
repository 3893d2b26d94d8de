#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerAction : std::uint8_t { Down = 0, Move = 1, Up = 2 };

struct RecordedPointer {
  PointerAction action = PointerAction::Down;
  int pointerId = 0;
  Vec2 position{0.0f};  // screen pixels, origin bottom-left
};

// One frame as it was played: its duration and the pointer events that came before its tick.
struct RecordedFrame {
  float dt = 0.0f;
  std::uint32_t firstPointer = 0;  // into Record::pointers
  std::uint32_t pointerCount = 0;
};

// Something that happened before frame `frame` was ticked (after `frame` frames had been played).
struct RecordedNote {
  std::uint32_t frame = 0;
  std::string json;
};

// The state's hash after `frame` frames.
struct RecordedCheckpoint {
  std::uint32_t frame = 0;
  std::uint64_t stateHash = 0;
};

// A play record as read from its file (RecordReader) or made in memory.
struct Record {
  std::string header;  // JSON text
  std::vector<RecordedFrame> frames;
  std::vector<RecordedPointer> pointers;
  std::vector<RecordedNote> notes;
  std::vector<RecordedCheckpoint> checkpoints;
  bool ended = false;  // the game closed the record: `end` holds its final state
  std::string end;     // JSON text
  // The file stops inside a chunk (the game that wrote it was killed): everything before that chunk
  // was read.
  bool cutShort = false;
};

}  // namespace engine
