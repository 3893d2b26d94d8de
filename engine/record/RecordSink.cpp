/*
 * Sends record bytes to a file through C stdio, or to a vector in memory. The first failure is
 * kept in the shared error text, and later writes are refused at once. A file must be opened
 * before it is written; closing reports whether any step failed.
 */
#include "engine/record/RecordSink.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

FileRecordSink::~FileRecordSink() { Close(); }

bool FileRecordSink::Open(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return Fail("cannot write the record " + path + ": " + std::strerror(errno));
  return true;
}

bool FileRecordSink::Write(const void* data, std::size_t size) {
  if (!error_.empty()) return false;
  if (!file_) return Fail("the record is not open");
  if (size > 0 && std::fwrite(data, 1, size, file_) != size) {
    return Fail("writing the record " + path_ + " failed: " + std::strerror(errno));
  }
  return true;
}

bool FileRecordSink::Flush() {
  if (!error_.empty()) return false;
  if (file_ && std::fflush(file_) != 0) return Fail("writing the record " + path_ + " failed: " + std::strerror(errno));
  return true;
}

bool FileRecordSink::Close() {
  if (!file_) return error_.empty();
  const bool flushed = std::fflush(file_) == 0;
  // Saved before fclose, which may change errno, so a failed flush reports its own cause.
  const int flushErrno = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed) {
    return Fail("writing the record " + path_ + " failed: " + std::strerror(flushed ? errno : flushErrno));
  }
  return error_.empty();
}

bool MemoryRecordSink::Write(const void* data, std::size_t size) {
  if (!error_.empty()) return false;
  // A write that does not fit is refused whole, leaving the bytes already held unchanged. The
  // message rounds down: 8388608 >> 20 gives 8.
  if (capacity_ > 0 && bytes_.size() + size > capacity_) {
    return Fail("the record kept in memory is full (" + std::to_string(capacity_ >> 20) + " MiB)");
  }
  const auto* p = static_cast<const unsigned char*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
  return true;
}

}  // namespace engine
