/*
 * Encodes play into checksummed chunks and passes them to a sink. Pointer events gather in one
 * buffer until the frame ends, then join the frame bodies waiting for the next flush. Notes and
 * checkpoints push those frames out first, so chunks stay in frame order. Write results are mostly
 * not tested here because the sink remembers its first error. The same encoding serves live
 * recording, a lone end chunk and rewriting a whole record.
 */
#include "engine/record/RecordWriter.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/record/Crc32.h"
#include "engine/record/RecordFormat.h"
#include "engine/record/RecordSink.h"

namespace engine {

namespace fmt = record_format;

namespace {

static_assert(std::endian::native == std::endian::little,
              "records are written little-endian as the machine holds them");

// Seven bits to a byte, lowest first, with the top bit set while more follow. 300 becomes AC 02:
// the low seven bits (2C) with the top bit added, then 300 >> 7 = 2. Values under 128 take one
// byte.
void PutVarint(std::vector<unsigned char>& out, std::uint32_t v) {
  while (v >= 0x80u) {
    out.push_back(static_cast<unsigned char>(v | 0x80u));
    v >>= 7;
  }
  out.push_back(static_cast<unsigned char>(v));
}

void PutF32(std::vector<unsigned char>& out, float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// Text as bytes (a copy by memcpy: GCC's -O3 warns wrongly of an overflow for a char-to-byte insert).
void PutText(std::vector<unsigned char>& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize(at + text.size());
  // An empty view may hold a null pointer, which memcpy must not be given.
  if (!text.empty()) std::memcpy(out.data() + at, text.data(), text.size());
}

void PutU64(std::vector<unsigned char>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// What goes before and after a chunk's payload: its type and length, and its CRC-32.
struct ChunkEdges {
  unsigned char head[fmt::kChunkHeadSize];
  unsigned char tail[fmt::kChunkTailSize];
};

ChunkEdges EdgesOf(std::uint8_t type, const std::vector<unsigned char>& payload) {
  ChunkEdges e{};
  e.head[0] = type;
  const auto size = static_cast<std::uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) e.head[1 + i] = static_cast<unsigned char>(size >> (8 * i));
  // The checksum runs over the type byte and then the payload, the first result seeding the
  // second. The length is not covered by it.
  const std::uint32_t crc = Crc32(payload.data(), payload.size(), Crc32(&type, 1));
  for (int i = 0; i < 4; ++i) e.tail[i] = static_cast<unsigned char>(crc >> (8 * i));
  return e;
}

}  // namespace

RecordWriter::RecordWriter(RecordSink& sink, std::string_view headerJson) : sink_(sink) {
  framePayload_.reserve(64 * 1024);
  frameBody_.reserve(64 * 1024);
  pointerBytes_.reserve(1024);
  scratch_.reserve(4096);
  unsigned char head[fmt::kFileHeaderSize] = {};
  std::memcpy(head, fmt::kMagic, sizeof fmt::kMagic);
  // The version follows the magic, low byte first; header bytes not set here stay zero.
  head[8] = static_cast<unsigned char>(fmt::kVersion & 0xFFu);
  head[9] = static_cast<unsigned char>(fmt::kVersion >> 8);
  sink_.Write(head, sizeof head);
  scratch_.clear();
  PutText(scratch_, headerJson);
  WriteChunk(fmt::kHeader, scratch_);
  sink_.Flush();
}

void RecordWriter::PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void RecordWriter::WriteChunk(std::uint8_t type, const std::vector<unsigned char>& payload) {
  if (finished_) return;
  const ChunkEdges edges = EdgesOf(type, payload);
  // The chain stops at the first failed part, so no payload follows a head that was not written.
  sink_.Write(edges.head, sizeof edges.head) && sink_.Write(payload.data(), payload.size()) &&
      sink_.Write(edges.tail, sizeof edges.tail);
}

void RecordWriter::Pointer(PointerAction action, int pointerId, const Vec2& position) {
  // The sign is tested before the cast, which would turn a negative id into a huge unsigned one.
  if (pointerId < 0 || static_cast<std::uint32_t>(pointerId) > fmt::kMaxPointerId) return;
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;  // the event system drops them too
  pointerBytes_.push_back(static_cast<unsigned char>(action));
  PutVarint(pointerBytes_, static_cast<std::uint32_t>(pointerId));
  PutF32(pointerBytes_, position.x);
  PutF32(pointerBytes_, position.y);
  ++framePointers_;
}

// A frame is a flags byte, then its duration if it differs from the frame before, then its pointer
// count and events if there were any. Three quiet frames of equal length at the start of a chunk
// take 5, 1 and 1 bytes.
void RecordWriter::EndFrame(float dt) {
  std::uint8_t flags = 0;
  if (dt != lastDt_) flags |= fmt::kNewDuration;
  if (framePointers_ > 0) flags |= fmt::kPointers;
  frameBody_.push_back(flags);
  if (flags & fmt::kNewDuration) PutF32(frameBody_, dt);
  if (flags & fmt::kPointers) {
    PutVarint(frameBody_, framePointers_);
    frameBody_.insert(frameBody_.end(), pointerBytes_.begin(), pointerBytes_.end());
  }
  pointerBytes_.clear();
  framePointers_ = 0;
  // Must precede the Flush below, which resets this value; set afterwards, it would let the next
  // chunk's first frame omit its duration.
  lastDt_ = dt;
  ++frames_;
  ++chunkFrames_;
  pendingSeconds_ += dt;
  // With frames of 0.25 seconds, the fourth brings the sum to 1.0 and writes the chunk.
  if (pendingSeconds_ >= 1.0f) Flush();
}

void RecordWriter::Note(std::string_view json) {
  // Frames before the note go first, so that a reader meets everything in frame order.
  if (chunkFrames_ > 0) Flush();
  scratch_.clear();
  // The count of frames ended so far is also the index of the frame the note precedes.
  PutU32(scratch_, frames_);
  PutText(scratch_, json);
  WriteChunk(fmt::kNote, scratch_);
}

void RecordWriter::Checkpoint(std::uint64_t stateHash) {
  if (chunkFrames_ > 0) Flush();
  scratch_.clear();
  PutU32(scratch_, frames_);
  PutU64(scratch_, stateHash);
  WriteChunk(fmt::kCheckpoint, scratch_);
}

// Wraps the waiting bodies with the first frame's index and their count. Pointer events of a frame
// not yet ended stay behind for that frame. With no frames waiting, only the sink is flushed.
bool RecordWriter::Flush() {
  if (chunkFrames_ > 0) {
    framePayload_.clear();
    PutU32(framePayload_, chunkFirstFrame_);
    PutU32(framePayload_, chunkFrames_);
    framePayload_.insert(framePayload_.end(), frameBody_.begin(), frameBody_.end());
    WriteChunk(fmt::kFrames, framePayload_);
    frameBody_.clear();
    // Frames count from zero, so after 60 frames the next chunk starts at 60.
    chunkFirstFrame_ = frames_;
    chunkFrames_ = 0;
    // The next chunk starts afresh: its first frame always names its duration.
    lastDt_ = -1.0f;
  }
  pendingSeconds_ = 0.0f;
  return sink_.Flush();
}

bool RecordWriter::Finish(std::string_view endJson) {
  if (finished_) return Ok();
  Flush();
  scratch_.clear();
  PutU32(scratch_, frames_);
  PutText(scratch_, endJson);
  WriteChunk(fmt::kEnd, scratch_);
  // Set only after the end chunk, since WriteChunk drops everything once this is true. A second
  // Finish just returns the sink's state.
  finished_ = true;
  return sink_.Close();
}

// Builds the same bytes Finish writes for its end chunk, without touching a writer or sink.
std::vector<unsigned char> EndChunk(std::uint32_t frames, std::string_view endJson) {
  std::vector<unsigned char> payload;
  for (int i = 0; i < 4; ++i) payload.push_back(static_cast<unsigned char>(frames >> (8 * i)));
  PutText(payload, endJson);
  const ChunkEdges edges = EdgesOf(fmt::kEnd, payload);
  std::vector<unsigned char> out(sizeof edges.head + payload.size() + sizeof edges.tail);
  std::memcpy(out.data(), edges.head, sizeof edges.head);
  std::memcpy(out.data() + sizeof edges.head, payload.data(), payload.size());
  std::memcpy(out.data() + sizeof edges.head + payload.size(), edges.tail, sizeof edges.tail);
  return out;
}

// Replays the record through a fresh writer. Notes and checkpoints are each walked once by index,
// so both lists must be in frame order. A note for frame 3 goes before the frame at index 3; a
// checkpoint for 3 goes right after index 2, when three frames are done.
bool WriteRecord(const Record& record, RecordSink& sink) {
  RecordWriter writer(sink, record.header);
  std::size_t note = 0;
  std::size_t checkpoint = 0;
  auto checkpointsUpTo = [&](std::uint32_t frame) {
    while (checkpoint < record.checkpoints.size() && record.checkpoints[checkpoint].frame <= frame) {
      writer.Checkpoint(record.checkpoints[checkpoint++].stateHash);
    }
  };
  // Checkpoints taken before any frame have no frame to follow, so they go out ahead of the loop.
  checkpointsUpTo(0);
  for (std::uint32_t f = 0; f < record.frames.size(); ++f) {
    while (note < record.notes.size() && record.notes[note].frame <= f) writer.Note(record.notes[note++].json);
    const RecordedFrame& frame = record.frames[f];
    for (std::uint32_t i = 0; i < frame.pointerCount; ++i) {
      const RecordedPointer& p = record.pointers[frame.firstPointer + i];
      writer.Pointer(p.action, p.pointerId, p.position);
    }
    writer.EndFrame(frame.dt);
    checkpointsUpTo(f + 1);
  }
  while (note < record.notes.size()) writer.Note(record.notes[note++].json);
  if (record.ended) return writer.Finish(record.end);
  // A record that had no end is closed without an end chunk, so the copy is still unended.
  writer.Flush();
  return sink.Close();
}

bool RecordWriter::Ok() const { return sink_.Error().empty(); }

const std::string& RecordWriter::Error() const { return sink_.Error(); }

}  // namespace engine
