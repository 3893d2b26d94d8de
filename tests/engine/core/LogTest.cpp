/*
 * Checks how a logger hands a line to its sinks while those sinks change the sink list or write
 * lines themselves, and which logger receives a line that names an object. The sink tests share a
 * fixture that turns console output off and collects deliveries in `heard`, so one comparison
 * shows both who heard a line and in what order. The last test uses two live engines in place of
 * the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Logger;
using engine::LogLevel;
using engine::LogLine;

class LoggerSinks : public ::testing::Test {
 protected:
  LoggerSinks() { logger.SetConsole(false); }
  // A sink that notes the lines it hears under its name.
  Logger::Sink Note(std::string name) {
    return [this, name](const LogLine& l) { heard.push_back(name + ":" + l.text); };
  }
  Logger logger;
  std::vector<std::string> heard;
};

TEST_F(LoggerSinks, ASinkThatRemovesItselfLeavesTheLineToTheNextSinks) {
  Logger::SinkId once = 0;
  // The lambda captures `once` by reference because the id is only known after AddSink returns; it
  // is read when the first line arrives.
  once = logger.AddSink([&](const LogLine& l) {
    heard.push_back("once:" + l.text);
    logger.RemoveSink(once);
  });
  logger.AddSink(Note("b"));
  logger.AddSink(Note("c"));
  logger.Write(LogLevel::Info, "one");
  logger.Write(LogLevel::Info, "two");
  EXPECT_EQ(heard, (std::vector<std::string>{"once:one", "b:one", "c:one", "b:two", "c:two"}));
}

TEST_F(LoggerSinks, ASinkRemovedOrAddedWhileALineIsWalkedMissesThatLine) {
  Logger::SinkId later = 0;
  bool added = false;
  logger.AddSink([&](const LogLine& l) {
    heard.push_back("a:" + l.text);
    if (!added) {
      added = true;
      // `later` sits behind this sink, so it is removed before its turn comes and hears nothing at
      // all.
      logger.RemoveSink(later);
      logger.AddSink(Note("new"));
    }
  });
  later = logger.AddSink(Note("later"));
  logger.Write(LogLevel::Info, "one");
  logger.Write(LogLevel::Info, "two");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:one", "a:two", "new:two"}));
}

TEST_F(LoggerSinks, ALineWrittenByASinkLeavesTheLineBeingWalkedIntact) {
  bool nested = false;
  logger.AddSink([&](const LogLine& l) {
    heard.push_back("a:" + l.text);
    if (!nested) {
      nested = true;
      // The nested line reaches both sinks before the outer one reaches b, so b hears them in
      // reverse order. The flag keeps this sink from answering its own line forever.
      logger.Write(LogLevel::Warning, "a sink's own line, long enough to need its own room");
    }
  });
  logger.AddSink([&](const LogLine& l) { heard.push_back("b:" + l.text + ":" + engine::ToString(l.level)); });
  logger.Write(LogLevel::Info, "the first line");
  logger.Write(LogLevel::Info, "two");
  EXPECT_EQ(heard,
            (std::vector<std::string>{"a:the first line", "a:a sink's own line, long enough to need its own room",
                                      "b:a sink's own line, long enough to need its own room:warning",
                                      "b:the first line:info", "a:two", "b:two:info"}));
}

TEST(LogContext, ALineAboutAnObjectGoesToTheLoggerOfItsEngine) {
  engine::Engine older;
  auto& thing = older.CreateObject("thing");
  engine::Engine newer;
  std::vector<LogLine> olderLines;
  older.GetLogger().AddSink([&](const LogLine& l) { olderLines.push_back(l); });
  engine::LogCapture current;  // the newer engine's logger
  // The context object picks the logger: `thing` belongs to the older engine, so the line bypasses
  // the current one.
  engine::Log::Warning("about the thing", &thing);
  engine::Log::Warning("about nothing");
  ASSERT_EQ(olderLines.size(), 1u);
  EXPECT_EQ(olderLines[0].text, "about the thing");
  EXPECT_EQ(olderLines[0].context, "thing");
  ASSERT_EQ(current.Lines().size(), 1u);
  EXPECT_EQ(current.Lines()[0].text, "about nothing");
}

}  // namespace
