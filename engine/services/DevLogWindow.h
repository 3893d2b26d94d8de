#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class DevLogColor : std::int32_t { White = 0, Green = 1, Yellow = 2, Red = 3, Blue = 4 };

const char* ToString(DevLogColor color);

struct DevLogEntry {
  std::string key;
  std::string value;
  std::string category;
  DevLogColor color = DevLogColor::White;
};

// The developer log window: the latest entries, kept in memory for a debug view, each also written to
// the log at debug level as "[category] key: value".
class DevLogWindow {
 public:
  static constexpr std::size_t kCapacity = 256;

  void Log(std::string_view key, std::string_view value, std::string_view category,
           DevLogColor color = DevLogColor::White);
  const std::deque<DevLogEntry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::deque<DevLogEntry> entries_;
};

}  // namespace engine
