#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

// Where a record's bytes go. A failed write is kept in Error() and every later write fails too, so
// that a record is either whole up to a point or reported as broken, never silently holed.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual bool Write(const void* data, std::size_t size) = 0;
  // Hands what was written to the system (a process killed after this keeps it).
  virtual bool Flush() = 0;
  // Writes everything and closes; false when anything written since the last Flush was lost.
  virtual bool Close() = 0;
  const std::string& Error() const { return error_; }

 protected:
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  std::string error_;
};

// A file, written as the game goes.
class FileRecordSink : public RecordSink {
 public:
  ~FileRecordSink() override;
  // Creates (or truncates) the file; false with Error() set when it cannot be.
  bool Open(const std::string& path);
  bool Write(const void* data, std::size_t size) override;
  bool Flush() override;
  bool Close() override;

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

// Bytes in memory (tests, and a record kept for a bug report). With a capacity, its room is made at
// once and a write past it fails (nothing is allocated while the game runs).
class MemoryRecordSink : public RecordSink {
 public:
  MemoryRecordSink() = default;
  explicit MemoryRecordSink(std::size_t capacity) : capacity_(capacity) { bytes_.reserve(capacity); }
  bool Write(const void* data, std::size_t size) override;
  bool Flush() override { return error_.empty(); }
  bool Close() override { return error_.empty(); }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
  std::size_t capacity_ = 0;  // 0: no bound
};

}  // namespace engine
