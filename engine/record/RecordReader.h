#pragma once

#include <cstddef>
#include <string>

#include "engine/record/Record.h"

namespace engine {

// Reads a play record. Anything that is not a whole record of this build's layout is refused with a
// message that says what is wrong and where (a bad magic, another layout version, a damaged chunk, a
// size no game writes), never read in part by guesswork. One exception is made on purpose: a file that
// stops inside its last chunk is what a game killed while writing leaves, so everything before that
// chunk is kept and `cutShort` says so.
class RecordReader {
 public:
  // False with `error` set when the bytes are not a record this build can play.
  static bool Parse(const unsigned char* data, std::size_t size, Record& out, std::string* error);
  // The file at `path`; a file larger than any record is refused before it is read.
  static bool ReadFile(const std::string& path, Record& out, std::string* error);
};

}  // namespace engine
