#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/record/Record.h"

namespace engine {

class RecordSink;

// Writes a play record as the game goes: the header at once, then the frames in chunks of about a
// second of play, each handed to the system when written, so that a game killed at any moment leaves a
// record that is whole up to its last second. Every write is checked: once one fails, Ok() is false,
// Error() says why and nothing more is written. Frames cost no allocation once the first second's room
// is made.
class RecordWriter {
 public:
  // `sink` must outlive the writer. Writes the file header and the header chunk.
  RecordWriter(RecordSink& sink, std::string_view headerJson);

  // A pointer event that the next frame delivers (call before EndFrame of that frame).
  void Pointer(PointerAction action, int pointerId, const Vec2& position);
  // Closes the frame that was just ticked with `dt`: it holds the pointer events given since the last
  // EndFrame.
  void EndFrame(float dt);
  // Something that is not a pointer event, before the next frame's tick.
  void Note(std::string_view json);
  // The state's hash after the frames so far.
  void Checkpoint(std::uint64_t stateHash);
  // Writes the frames not yet written and hands everything to the system.
  bool Flush();
  // Flushes and closes the record with the final state; nothing can be added after it.
  bool Finish(std::string_view endJson);

  std::uint32_t Frames() const { return frames_; }
  bool Ok() const;
  const std::string& Error() const;
  // How much of a second of play the frames not yet written hold, in game seconds.
  float PendingSeconds() const { return pendingSeconds_; }

 private:
  void WriteChunk(std::uint8_t type, const std::vector<unsigned char>& payload);
  void PutU32(std::vector<unsigned char>& out, std::uint32_t v);

  RecordSink& sink_;
  std::vector<unsigned char> framePayload_;  // the frames chunk being filled (its head written at flush)
  std::vector<unsigned char> frameBody_;
  std::vector<unsigned char> scratch_;
  std::uint32_t frames_ = 0;
  std::uint32_t chunkFirstFrame_ = 0;
  std::uint32_t chunkFrames_ = 0;
  std::uint32_t framePointers_ = 0;
  std::vector<unsigned char> pointerBytes_;  // this frame's pointer events
  float lastDt_ = -1.0f;
  float pendingSeconds_ = 0.0f;
  bool finished_ = false;
};

// The bytes of an end chunk closing a record after `frames` frames with `endJson`: what makes the record
// so far of a game that goes on (a bug report) a whole record.
std::vector<unsigned char> EndChunk(std::uint32_t frames, std::string_view endJson);

// Writes a whole record (one read back, perhaps changed by a tool) to `sink`: the same frames, notes,
// checkpoints and end. False with the sink's error when a write failed.
bool WriteRecord(const Record& record, RecordSink& sink);

}  // namespace engine
