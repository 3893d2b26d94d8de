/*
 * Routes log lines to a logger, which prints them to stderr and passes them to its sinks. The free
 * functions in Log pick the logger from the context object's engine, or else take CurrentLogger.
 * Sinks live in a list that is replaced and not edited, so they may log, add or remove sinks while
 * a line is being delivered. LogCapture is such a sink, storing lines for as long as it lives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

void AssignContextName(const Object* context, std::string& out) {
  // The line may be reused from an earlier write, so a name left in it must go even when there is
  // no context.
  out.clear();
  if (!context) return;
  if (auto* go = dynamic_cast<const GameObject*>(context)) {
    out.assign(go->Name());
  } else if (auto* c = dynamic_cast<const Component*>(context)) {
    if (c->gameObject()) out.assign(c->gameObject()->Name());
  }
}

// The engine a context object lives in, or nullptr.
Engine* EngineOf(const Object* context) {
  if (!context) return nullptr;
  if (auto* go = dynamic_cast<const GameObject*>(context)) return &go->engine();
  if (auto* c = dynamic_cast<const Component*>(context)) {
    if (c->gameObject()) return &c->gameObject()->engine();
  }
  return nullptr;
}

// With two engines alive, a line about an object lands in the logger of that object's engine, not
// the newest one's. A component not yet attached has no engine and falls back to CurrentLogger.
void Write(LogLevel level, std::string_view text, const Object* context) {
  if (Engine* e = EngineOf(context)) {
    e->GetLogger().Write(level, text, context);
  } else {
    CurrentLogger()->Write(level, text, context);
  }
}

}  // namespace

std::shared_ptr<Logger> CurrentLogger() {
  if (Engine* e = Engine::Current()) return e->LoggerPtr();
  static auto fallback = std::make_shared<Logger>();  // used only before an engine exists
  return fallback;
}

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

Logger::Logger() : sinks_(std::make_shared<const SinkList>()) {}

void Logger::Write(LogLevel level, std::string_view text, const Object* context) {
  LogLine nested;
  const bool outer = !writing_;
  // A sink that logs re-enters here while the outer sinks still read line_, so the nested write
  // fills a line of its own. Only the outer write clears writing_, also when a sink throws.
  LogLine& line = outer ? line_ : nested;
  line.level = level;
  line.text.assign(text);
  AssignContextName(context, line.context);
  // The console level limits stderr only; sinks get lines of every level.
  if (console_ && level >= consoleLevel_) {
    if (line.context.empty()) {
      std::fprintf(stderr, "[%s] %s\n", ToString(level), line.text.c_str());
    } else {
      std::fprintf(stderr, "[%s] %s (%s)\n", ToString(level), line.text.c_str(), line.context.c_str());
    }
  }
  // A sink may add or remove sinks, itself included: walk the sinks there were when the line came,
  // skipping those removed meanwhile. The list and its entries stay alive while they are walked.
  const std::shared_ptr<const SinkList> sinks = sinks_;
  if (sinks->empty()) return;
  writing_ = true;
  struct Done {
    bool& writing;
    bool outer;
    ~Done() {
      if (outer) writing = false;
    }
  } done{writing_, outer};
  for (const auto& entry : *sinks) {
    if (!entry->removed) entry->sink(line);
  }
}

Logger::SinkId Logger::AddSink(Sink sink) {
  // A walk in progress holds the old list, so a sink added during a line first hears the next one.
  auto next = std::make_shared<SinkList>(*sinks_);
  next->push_back(std::make_shared<SinkEntry>(SinkEntry{nextId_, std::move(sink)}));
  sinks_ = std::move(next);
  return nextId_++;
}

void Logger::RemoveSink(SinkId id) {
  auto next = std::make_shared<SinkList>();
  for (const auto& s : *sinks_) {
    if (s->id == id) {
      // The entry is shared with older lists, so the flag reaches a walk already under way: if
      // sink 1 removes sink 3 during a line, sink 3 misses that line.
      s->removed = true;
    } else {
      next->push_back(s);
    }
  }
  sinks_ = std::move(next);
}

namespace Log {
void Debug(std::string_view text, const Object* context) { Write(LogLevel::Debug, text, context); }
void Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }
}  // namespace Log

LogCapture::LogCapture() {
  auto logger = CurrentLogger();
  // Held weakly, so a capture does not keep the logger alive. The logger is chosen once, here;
  // lines sent to another engine's logger are not captured.
  logger_ = logger;
  id_ = logger->AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  // The engine may be gone already when a capture outlives it in a test.
  if (auto logger = logger_.lock()) logger->RemoveSink(id_);
}

// The whole text must match; a part of it is not enough.
bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
