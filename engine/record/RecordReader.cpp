/*
 * Turns the bytes of a play record into a Record, refusing damage with a message that says where
 * it lies. ReadFile loads the whole file and hands it to Parse, which walks the chunks in order,
 * checks the length and check sum of each, and only then decodes the payload through a Cursor. The
 * number of frames read so far is the shared clock: each later chunk that names a frame must agree
 * with it. A file that stops inside a chunk after its header still succeeds, with `cutShort` set;
 * on other failures in Parse, `out` may hold what was read before them.
 */
#include "engine/record/RecordReader.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/record/Crc32.h"
#include "engine/record/RecordFormat.h"

namespace engine {

namespace fmt = record_format;

namespace {

// A record of an hour of play is a few megabytes; this is far past any.
constexpr std::size_t kMaxFileSize = 512u << 20;

// Reads little-endian values from a byte range it does not own, checking what is left before each
// read. A false answer means the bytes ran out or, for Varint, that the number is malformed.
class Cursor {
 public:
  Cursor(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}
  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
  bool U8(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = *p_++;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    // The cast comes before the shift so that a high byte of 0x80 or more does not overflow a
    // signed int. Bytes 01 02 00 00 give 0x0201, which is 513.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p_[i]) << (8 * i);
    p_ += 4;
    return true;
  }
  bool U64(std::uint64_t& v) {
    if (Left() < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
    p_ += 8;
    return true;
  }
  bool F32(float& f) {
    std::uint32_t bits = 0;
    if (!U32(bits)) return false;
    f = std::bit_cast<float>(bits);
    return true;
  }
  // Seven bits per byte, lowest group first; the top bit says another byte follows. AC 02 gives
  // 0x2C + (2 << 7) = 300. A fifth byte that still asks for more is refused.
  bool Varint(std::uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint8_t b = 0;
      if (!U8(b)) return false;
      if (shift == 28 && (b & 0x70u)) return false;  // more than 32 bits
      v |= static_cast<std::uint32_t>(b & 0x7Fu) << shift;
      if (!(b & 0x80u)) return true;
    }
    return false;
  }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(p_), Left());
    p_ = end_;
    return s;
  }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
};

// Returns false so that a caller can report and leave in one statement; `error` may be null.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

const char* ChunkName(std::uint8_t type) {
  switch (type) {
    case fmt::kHeader:
      return "header";
    case fmt::kFrames:
      return "frames";
    case fmt::kNote:
      return "note";
    case fmt::kCheckpoint:
      return "checkpoint";
    case fmt::kEnd:
      return "end";
    default:
      return "unknown";
  }
}

// Appends one chunk's frames and their pointer events to `out`. The cursor is a copy bounded to
// the payload, so decoding cannot run into the check sum or the next chunk.
bool ReadFrames(Cursor c, Record& out, std::string* error, const std::string& where) {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  if (!c.U32(first) || !c.U32(count)) return Fail(error, where + ": too short for its frame range");
  if (first != out.frames.size()) {
    return Fail(error, where + ": its frames start at " + std::to_string(first) + " where " +
                           std::to_string(out.frames.size()) + " were expected");
  }
  // Each frame takes at least its flags byte, so a count above the bytes left cannot be true.
  if (count == 0 || count > c.Left())
    return Fail(error, where + ": a frame count of " + std::to_string(count) + " does not fit it");
  // Negative means no duration has been read in this chunk yet. Starting afresh here makes each
  // chunk name its own first duration; later frames without kNewDuration repeat the last one.
  float dt = -1.0f;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string at = where + ", frame " + std::to_string(first + i);
    std::uint8_t flags = 0;
    if (!c.U8(flags)) return Fail(error, at + ": cut short");
    if (flags & ~fmt::kKnownFrameFlags) return Fail(error, at + ": unknown frame flags");
    if (flags & fmt::kNewDuration) {
      if (!c.F32(dt)) return Fail(error, at + ": cut short");
      if (!std::isfinite(dt) || dt <= 0.0f || dt > 1.0f) return Fail(error, at + ": a frame duration no game plays");
    } else if (dt < 0.0f) {
      return Fail(error, at + ": the chunk's first frame names no duration");
    }
    RecordedFrame frame;
    frame.dt = dt;
    // Taken before this frame's events are appended. With 5 events already stored and 2 in this
    // frame, it covers indexes 5 and 6, and the next frame starts at 7.
    frame.firstPointer = static_cast<std::uint32_t>(out.pointers.size());
    if (flags & fmt::kPointers) {
      std::uint32_t n = 0;
      // An event takes at least 10 bytes: a count past what is left is damage, not room to make.
      if (!c.Varint(n) || n == 0 || n > c.Left() / 10) return Fail(error, at + ": a bad pointer event count");
      for (std::uint32_t k = 0; k < n; ++k) {
        std::uint8_t action = 0;
        std::uint32_t id = 0;
        RecordedPointer ptr;
        if (!c.U8(action) || !c.Varint(id) || !c.F32(ptr.position.x) || !c.F32(ptr.position.y)) {
          return Fail(error, at + ": a pointer event cut short");
        }
        // Checked before the cast below, so `action` always holds a named PointerAction.
        if (action > static_cast<std::uint8_t>(PointerAction::Up) || id > fmt::kMaxPointerId ||
            !std::isfinite(ptr.position.x) || !std::isfinite(ptr.position.y)) {
          return Fail(error, at + ": a pointer event no game makes");
        }
        ptr.action = static_cast<PointerAction>(action);
        ptr.pointerId = static_cast<int>(id);
        out.pointers.push_back(ptr);
      }
      frame.pointerCount = n;
    }
    out.frames.push_back(frame);
  }
  if (c.Left() != 0) return Fail(error, where + ": bytes after its last frame");
  return true;
}

}  // namespace

// The size test comes first because the magic and version are read straight from `data`, which may
// be null for an empty file.
bool RecordReader::Parse(const unsigned char* data, std::size_t size, Record& out, std::string* error) {
  out = Record{};
  if (size < fmt::kFileHeaderSize || std::memcmp(data, fmt::kMagic, sizeof fmt::kMagic) != 0) {
    return Fail(error, "not a swingrun record (it does not start as one)");
  }
  const auto version = static_cast<std::uint16_t>(data[8] | (data[9] << 8));
  if (version != fmt::kVersion) {
    return Fail(error, "a record of layout version " + std::to_string(version) + ", which this build (layout " +
                           std::to_string(fmt::kVersion) + ") cannot play; play it with the build that made it");
  }
  std::size_t at = fmt::kFileHeaderSize;
  bool sawHeader = false;
  while (at < size) {
    const std::string where = "byte " + std::to_string(at);
    // Tested before the cut-short checks, so even a stray byte after the end chunk is an error and
    // not a truncated chunk.
    if (out.ended) return Fail(error, where + ": data after the record's end");
    if (size - at < fmt::kChunkHeadSize) {
      out.cutShort = true;
      break;
    }
    const std::uint8_t type = data[at];
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(data[at + 1 + i]) << (8 * i);
    // Must precede the size comparison below: otherwise a damaged, huge length would pass for a
    // file that was merely cut short.
    if (length > fmt::kMaxChunkPayload) {
      return Fail(error, where + ": a chunk of " + std::to_string(length) + " bytes, larger than any game writes");
    }
    // A checkpoint has a 12-byte payload, so it takes 5 + 12 + 4 = 21 bytes in all.
    const std::size_t whole = fmt::kChunkHeadSize + length + fmt::kChunkTailSize;
    if (size - at < whole) {
      out.cutShort = true;
      break;
    }
    const unsigned char* payload = data + at + fmt::kChunkHeadSize;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(payload[length + i]) << (8 * i);
    // The sum covers the type byte and then the payload, chained through the third argument.
    if (Crc32(payload, length, Crc32(&type, 1)) != stored) {
      return Fail(error,
                  where + ": a damaged " + std::string(ChunkName(type)) + " chunk (its check sum does not match)");
    }
    const std::string chunk = where + " (" + ChunkName(type) + ")";
    if (!sawHeader && type != fmt::kHeader) return Fail(error, chunk + ": the record does not start with its header");
    Cursor c(payload, length);
    switch (type) {
      case fmt::kHeader:
        if (sawHeader) return Fail(error, chunk + ": a second header");
        sawHeader = true;
        out.header = c.Rest();
        break;
      case fmt::kFrames:
        if (!ReadFrames(c, out, error, chunk)) return false;
        break;
      case fmt::kNote:
      case fmt::kCheckpoint:
      case fmt::kEnd: {
        std::uint32_t frame = 0;
        if (!c.U32(frame)) return Fail(error, chunk + ": too short");
        // A note, checkpoint or end must sit exactly where its frame count says. After frames 0 to
        // 119 it has to name 120, so a missing or reordered frames chunk shows up here.
        if (frame != out.frames.size()) {
          return Fail(error, chunk + ": it names frame " + std::to_string(frame) + " after " +
                                 std::to_string(out.frames.size()) + " frames");
        }
        if (type == fmt::kNote) {
          out.notes.push_back({frame, c.Rest()});
        } else if (type == fmt::kCheckpoint) {
          RecordedCheckpoint cp{frame, 0};
          if (!c.U64(cp.stateHash) || c.Left() != 0) return Fail(error, chunk + ": not a checkpoint's size");
          out.checkpoints.push_back(cp);
        } else {
          out.ended = true;
          out.end = c.Rest();
        }
        break;
      }
      // An unknown type is refused even when its check sum matches; it is not skipped.
      default:
        return Fail(error, where + ": a chunk of unknown type " + std::to_string(type));
    }
    at += whole;
  }
  // Reached by a file with nothing after the file header, or one cut inside its first chunk;
  // `cutShort` does not make up for a missing header.
  if (!sawHeader) return Fail(error, "the record stops before its header");
  return true;
}

// A failure before Parse leaves `out` untouched.
bool RecordReader::ReadFile(const std::string& path, Record& out, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Fail(error, "cannot read " + path + ": " + std::strerror(errno));
  std::vector<unsigned char> bytes;
  unsigned char buffer[64 * 1024];
  bool ok = true;
  std::string why;
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    bytes.insert(bytes.end(), buffer, buffer + n);
    // Checked after each block, so memory use passes the limit by little before the read stops.
    if (bytes.size() > kMaxFileSize) {
      ok = false;
      why = path + " is larger than any record";
      break;
    }
    // A short read means either the end of the file or an error, and ferror tells them apart.
    if (n < sizeof buffer) {
      if (std::ferror(f)) {
        ok = false;
        why = "cannot read " + path + ": " + std::strerror(errno);
      }
      break;
    }
  }
  std::fclose(f);
  if (!ok) return Fail(error, why);
  // Parse reports into `why` so that the path can be put in front of its message.
  if (!Parse(bytes.data(), bytes.size(), out, &why)) return Fail(error, path + ": " + why);
  return true;
}

}  // namespace engine
