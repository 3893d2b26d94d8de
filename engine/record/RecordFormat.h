#pragma once

#include <cstddef>
#include <cstdint>

// The byte layout of a play record (README.md beside this file describes it for other tools).
namespace engine::record_format {

inline constexpr char kMagic[8] = {'S', 'W', 'R', 'U', 'N', 'R', 'E', 'C'};
// The layout's version: a reader refuses any other, by name, so that an old record is never misread.
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kFileHeaderSize = 12;  // magic, version (u16), reserved (u16, 0)
// type (u8) and payload length (u32) before the payload; its CRC-32 (u32) after.
inline constexpr std::size_t kChunkHeadSize = 5;
inline constexpr std::size_t kChunkTailSize = 4;
// No chunk a game writes comes near this; a larger length is damage, refused before anything is read.
inline constexpr std::uint32_t kMaxChunkPayload = 16u << 20;

enum ChunkType : std::uint8_t {
  kHeader = 'H',      // JSON text: what the game was started with
  kFrames = 'F',      // u32 first frame, u32 frame count, then the frames
  kNote = 'N',        // u32 frame, JSON text: something that is not a pointer event (pause, focus, adverts, keys)
  kCheckpoint = 'C',  // u32 frame, u64 state hash
  kEnd = 'E',         // u32 frame count, JSON text: the state at the end
};

// A frame: a flags byte, then its duration (f32) when kNewDuration is set (else the previous frame's),
// then a varint count and that many pointer events when kPointers is set.
enum FrameFlags : std::uint8_t {
  kNewDuration = 1,
  kPointers = 2,
};
inline constexpr std::uint8_t kKnownFrameFlags = kNewDuration | kPointers;

// A pointer event: action (u8), pointer id (varint), x and y in screen pixels (f32 each, origin bottom-left).
inline constexpr std::uint32_t kMaxPointerId = 63;

}  // namespace engine::record_format
