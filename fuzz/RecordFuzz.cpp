// Any bytes as a play record: the reader refuses what it cannot read with a message and never
// crashes, reads past its input or makes room a record's own sizes do not justify.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/record/RecordReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Record record;
  std::string why;
  const bool read = engine::RecordReader::Parse(data, size, record, &why);
  if (!read && why.empty()) __builtin_trap();
  if (read && record.frames.size() > size) __builtin_trap();
  return 0;
}
