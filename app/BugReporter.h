#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {
class Engine;
}
namespace bot {
class SessionRecorder;
}

namespace app {

// The window's bug report key (F2): keeps the game's last log lines from the start and, when asked,
// writes a bug folder (app/BugFolder.h) below `folder` with the record so far, the screen, the lines,
// and the version, content checksum and profile's settings; it says where in the log and on stdout.
class BugReporter {
 public:
  static constexpr std::size_t kLogLines = 200;

  BugReporter(engine::Engine& engine, std::string folder, std::string contentFolder);
  ~BugReporter();
  BugReporter(const BugReporter&) = delete;
  BugReporter& operator=(const BugReporter&) = delete;

  // `recorder` may be null (nothing kept: the folder says so). The folder's path, or empty.
  std::string Report(bot::SessionRecorder* recorder, const std::vector<std::uint8_t>& rgba, int width, int height);

 private:
  engine::Engine& engine_;
  std::string folder_;
  std::string content_;
  std::deque<std::string> lines_;
  int sink_ = -1;
};

}  // namespace app
