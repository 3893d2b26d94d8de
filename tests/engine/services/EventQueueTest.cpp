#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/services/MemoryEventQueue.h"
#include "engine/services/SqliteEventQueue.h"
#include "support/TempFolder.h"

namespace {

using engine::QueuedEvent;

QueuedEvent Make(std::string stream, std::string name, std::string properties = "{}") {
  QueuedEvent e;
  e.stream = std::move(stream);
  e.name = std::move(name);
  e.properties = std::move(properties);
  e.timeMs = 1700000000000;
  e.sessionId = 42;
  e.deviceId = "device-1";
  return e;
}

std::vector<std::string> Names(const std::vector<QueuedEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name);
  return out;
}

// Both queues keep the same contract; the durable one is opened in a fresh folder.
class EventQueueContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      queue_ = engine::SqliteEventQueue::Open(folder_.File("queue.sqlite"));
      ASSERT_NE(queue_, nullptr);
    } else {
      queue_ = std::make_unique<engine::MemoryEventQueue>();
    }
  }
  testing_support::TempFolder folder_;
  std::unique_ptr<engine::EventQueue> queue_;
};

TEST_P(EventQueueContract, KeepsOrderPerStreamAndRemovesOnlyWhatIsNamed) {
  std::vector<QueuedEvent> added = {Make("events", "a"), Make("progression", "start"), Make("events", "b"),
                                    Make("events", "c")};
  for (auto& e : added) ASSERT_TRUE(queue_->Append(e));
  EXPECT_LT(added[0].sequence, added[1].sequence);
  EXPECT_LT(added[2].sequence, added[3].sequence);

  EXPECT_EQ(Names(queue_->Oldest("events", 2)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(queue_->Oldest({}, 10)), (std::vector<std::string>{"a", "start", "b", "c"}));

  ASSERT_TRUE(queue_->Remove({added[0].sequence, added[3].sequence, 999999}));
  EXPECT_EQ(Names(queue_->Oldest({}, 10)), (std::vector<std::string>{"start", "b"}));
  EXPECT_EQ(queue_->Count("events"), 1u);
}

TEST_P(EventQueueContract, SequenceNumbersAreNeverReusedAfterRemoval) {
  QueuedEvent first = Make("events", "a");
  ASSERT_TRUE(queue_->Append(first));
  ASSERT_TRUE(queue_->Remove({first.sequence}));
  QueuedEvent second = Make("events", "b");
  ASSERT_TRUE(queue_->Append(second));
  EXPECT_GT(second.sequence, first.sequence);
}

TEST_P(EventQueueContract, StoresEveryFieldVerbatim) {
  // Quotes and SQL-looking text must come back as they went in.
  QueuedEvent e = Make("events", "x'); DROP TABLE events; --", R"({"k":"it's \"quoted\""})");
  e.deviceId = "dev'ice";
  ASSERT_TRUE(queue_->Append(e));
  auto back = queue_->Oldest({}, 1);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].name, e.name);
  EXPECT_EQ(back[0].properties, e.properties);
  EXPECT_EQ(back[0].deviceId, e.deviceId);
  EXPECT_EQ(back[0].timeMs, e.timeMs);
  EXPECT_EQ(back[0].sessionId, e.sessionId);
  EXPECT_EQ(back[0].stream, e.stream);
}

INSTANTIATE_TEST_SUITE_P(Queues, EventQueueContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqliteEventQueue, EventsSurviveAKilledProcess) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("queue.sqlite");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child queues and dies without closing anything: no destructors, no flush.
    auto queue = engine::SqliteEventQueue::Open(path);
    if (!queue) _exit(3);
    for (const char* name : {"level_started", "level_failed"}) {
      QueuedEvent e = Make("events", name);
      if (!queue->Append(e)) _exit(4);
    }
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

  auto queue = engine::SqliteEventQueue::Open(path);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(Names(queue->Oldest({}, 10)), (std::vector<std::string>{"level_started", "level_failed"}));
  QueuedEvent next = Make("events", "after");
  ASSERT_TRUE(queue->Append(next));
  EXPECT_EQ(Names(queue->Oldest({}, 10)).back(), "after");
}

TEST(SqliteEventQueue, RefusesWhatIsNotAQueueAndLeavesItAlone) {
  testing_support::TempFolder folder;
  const std::string garbage = folder.File("garbage.sqlite");
  { std::ofstream(garbage) << "this is not a database, but somebody's file"; }
  std::string error;
  EXPECT_EQ(engine::SqliteEventQueue::Open(garbage, &error), nullptr);
  EXPECT_NE(error.find(garbage), std::string::npos) << error;
  std::ifstream in(garbage);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "this is not a database, but somebody's file");

  error.clear();
  EXPECT_EQ(engine::SqliteEventQueue::Open(folder.Path().string(), &error), nullptr);  // a folder
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(engine::SqliteEventQueue::Open("", &error), nullptr);
}

TEST(SqliteEventQueue, RefusesADatabaseWithAnotherEventsTable) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("other.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE events (id INTEGER, what TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::string error;
  EXPECT_EQ(engine::SqliteEventQueue::Open(path, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
