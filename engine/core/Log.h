#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
  std::string context;  // the context object's name, empty without one
};

// Where log lines go. The engine owns one; without an engine, lines go to standard error.
class Logger {
 public:
  using Sink = std::function<void(const LogLine&)>;
  using SinkId = int;

  Logger();

  void Write(LogLevel level, std::string_view text, const Object* context = nullptr);
  // Every line written from now on goes to `sink`, after the sinks added before it. A sink may add or
  // remove sinks (itself too) while it runs: the line still reaches every sink that was there when it was
  // written and has not been removed meanwhile, and no sink added meanwhile.
  SinkId AddSink(Sink sink);
  void RemoveSink(SinkId id);
  void SetConsole(bool on) { console_ = on; }
  void SetConsoleLevel(LogLevel level) { consoleLevel_ = level; }

 private:
  struct SinkEntry {
    SinkId id;
    Sink sink;
    bool removed = false;
  };
  using SinkList = std::vector<std::shared_ptr<SinkEntry>>;
  // Never changed once shared: adding or removing a sink puts a new list in its place, so that a line
  // walks the list there was when it came without copying it.
  std::shared_ptr<const SinkList> sinks_;
  // The line handed to the sinks, reused so that a line fits in the room the earlier ones left; a line
  // written by a sink while it runs gets its own.
  LogLine line_;
  bool writing_ = false;
  SinkId nextId_ = 1;
  bool console_ = true;
  LogLevel consoleLevel_ = LogLevel::Info;
};

// The logger of Engine::Current() (the engine running the code that asks, else the newest one alive),
// or a process-wide fallback while no engine exists.
std::shared_ptr<Logger> CurrentLogger();

// Lines with a context object go to the logger of the engine that object lives in; lines without one go
// to CurrentLogger().
namespace Log {
void Debug(std::string_view text, const Object* context = nullptr);
void Info(std::string_view text, const Object* context = nullptr);
void Warning(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);
}  // namespace Log

// Captures the lines written while it lives; tests read them back line by line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::weak_ptr<Logger> logger_;
  Logger::SinkId id_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
