/*
 * Keeps the latest developer log entries in memory and copies each one to the engine log.
 */
#include "engine/services/DevLogWindow.h"

#include "engine/core/Log.h"

namespace engine {

const char* ToString(DevLogColor color) {
  switch (color) {
    case DevLogColor::White:
      return "white";
    case DevLogColor::Green:
      return "green";
    case DevLogColor::Yellow:
      return "yellow";
    case DevLogColor::Red:
      return "red";
    case DevLogColor::Blue:
      return "blue";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "white";
}

void DevLogWindow::Log(std::string_view key, std::string_view value, std::string_view category, DevLogColor color) {
  entries_.push_back(DevLogEntry{std::string(key), std::string(value), std::string(category), color});
  // Each call adds one entry, so removing one is enough: the 257th pushes out the first.
  if (entries_.size() > kCapacity) entries_.pop_front();
  // Qualified because plain Log names this member function here.
  engine::Log::Debug("[" + std::string(category) + "] " + std::string(key) + ": " + std::string(value));
}

}  // namespace engine
