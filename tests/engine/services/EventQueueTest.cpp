/*
 * Holds the memory queue and the SQLite queue to one contract, then tests what only the
 * file-backed one must do. Append gives each event its sequence number, Oldest reads in that order
 * and Remove takes the numbers back, while a cap per stream discards the oldest entries and counts
 * them. The SQLite tests cover a killed process, a reopened file and paths that cannot hold a
 * queue. Files that are not usable queues are built by small helpers and must be moved aside
 * unchanged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/services/MemoryEventQueue.h"
#include "engine/services/SqliteEventQueue.h"
#include "support/LogText.h"
#include "support/TempFolder.h"

namespace {

using engine::QueuedEvent;

// Fills the fields with fixed values so that tests vary only stream, name and properties. The
// sequence is not set here, because Append writes it into the event.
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
  // The parameter chooses the queue: true opens the SQLite one, false makes the memory one. If the
  // open fails, the fatal assertion keeps the test body from running with a null queue.
  void SetUp() override {
    if (GetParam()) {
      queue_ = engine::SqliteEventQueue::Open(folder_.File("queue.sqlite"));
      ASSERT_NE(queue_, nullptr);
    } else {
      queue_ = std::make_unique<engine::MemoryEventQueue>();
    }
  }
  // Members are destroyed in reverse order, so declaring the folder first means the queue is gone
  // before the folder that holds its file.
  testing_support::TempFolder folder_;
  std::unique_ptr<engine::EventQueue> queue_;
};

TEST_P(EventQueueContract, KeepsOrderPerStreamAndRemovesOnlyWhatIsNamed) {
  std::vector<QueuedEvent> added = {Make("events", "a"), Make("progression", "start"), Make("events", "b"),
                                    Make("events", "c")};
  // The loop takes the events by reference because Append writes the sequence number into them,
  // and the removal below needs those numbers.
  for (auto& e : added) ASSERT_TRUE(queue_->Append(e));
  EXPECT_LT(added[0].sequence, added[1].sequence);
  EXPECT_LT(added[2].sequence, added[3].sequence);

  EXPECT_EQ(Names(queue_->Oldest("events", 2)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(queue_->Oldest({}, 10)), (std::vector<std::string>{"a", "start", "b", "c"}));

  // Names "a", "c" and a number that was never given out. The unknown number is ignored and does
  // not make the call fail, leaving "start" and "b", of which one is in the events stream.
  ASSERT_TRUE(queue_->Remove({added[0].sequence, added[3].sequence, 999999}));
  EXPECT_EQ(Names(queue_->Oldest({}, 10)), (std::vector<std::string>{"start", "b"}));
  EXPECT_EQ(queue_->Count("events"), 1u);
}

TEST_P(EventQueueContract, SequenceNumbersAreNeverReusedAfterRemoval) {
  QueuedEvent first = Make("events", "a");
  ASSERT_TRUE(queue_->Append(first));
  // Removing the only event empties the queue. Numbering that continued from the highest stored
  // entry would start again here, and a late removal of the old number could then hit a new event.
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

// The last argument turns the parameter into a readable suffix for the test name. GoogleTest
// expands the suite when it starts up, so contract tests defined further down are run for both
// queues too.
INSTANTIATE_TEST_SUITE_P(Queues, EventQueueContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqliteEventQueue, EventsSurviveAKilledProcess) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("queue.sqlite");
  // From here two processes run the same code. The child has to leave by a signal or _exit, since
  // returning would make it carry on with the parent's test run.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child queues and dies without closing anything: no destructors, no flush.
    auto queue = engine::SqliteEventQueue::Open(path);
    // Each failure in the child has its own exit code, 3 for the open and 4 for an append, which
    // the parent prints if the child was not killed by a signal.
    if (!queue) _exit(3);
    for (const char* name : {"level_started", "level_failed"}) {
      QueuedEvent e = Make("events", name);
      if (!queue->Append(e)) _exit(4);
    }
    // SIGKILL cannot be caught, so nothing in the child gets to run after it. Whatever the parent
    // finds was already stored when Append returned.
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

  auto queue = engine::SqliteEventQueue::Open(path);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(Names(queue->Oldest({}, 10)), (std::vector<std::string>{"level_started", "level_failed"}));
  // The recovered file must also accept new events, and these must sort after the ones from the
  // killed process.
  QueuedEvent next = Make("events", "after");
  ASSERT_TRUE(queue->Append(next));
  EXPECT_EQ(Names(queue->Oldest({}, 10)).back(), "after");
}

// The files moved aside in `folder` (their -wal and -shm companions aside).
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The marker has to follow ".sqlite" directly, so a name like queue.sqlite-wal.unreadable-1 is
    // not counted.
    if (name.find(".sqlite.unreadable-") != std::string::npos) out.push_back(entry.path());
  }
  return out;
}

// A file that is not a queue of ours (not a database, a damaged one, someone else's tables) is moved
// aside as it is, with a warning, and a fresh queue takes its place: events are kept from then on.
struct DamagedCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

class DamagedQueue : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedQueue, IsMovedAsideAndAFreshQueueKeepsTheEvents) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("analytics_queue.sqlite");
  GetParam().make(path);
  // The content is read before the queue is opened, because opening moves the file away from this
  // path. Binary mode keeps the bytes exact for the comparison at the end.
  std::ifstream before(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  before.close();

  engine::LogCapture log;
  std::string error;
  auto queue = engine::SqliteEventQueue::Open(path, &error);
  ASSERT_NE(queue, nullptr) << error;
  EXPECT_TRUE(testing_support::LoggedWith(log, engine::LogLevel::Warning, "is not a readable database"));
  QueuedEvent e = Make("events", "after");
  ASSERT_TRUE(queue->Append(e));
  EXPECT_EQ(Names(queue->Oldest({}, 10)), (std::vector<std::string>{"after"}));

  const auto aside = MovedAside(folder.Path());
  ASSERT_EQ(aside.size(), 1u);
  // The queue reports where it put the old file, and that path must be the one found on disk.
  EXPECT_EQ(aside[0].string(), queue->MovedAside());
  std::ifstream kept(aside[0], std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), bytes);
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The result is a valid SQLite file, so it can be refused only for the table it holds, not for its
// format.
void MakeForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE events (id INTEGER, what TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A queue whose pages were overwritten after it was written: SQLite's integrity check fails.
void MakeCorruptQueue(const std::string& path) {
  {
    // The inner scope destroys the queue before the bytes are overwritten, so no open queue can
    // write over the damage.
    auto queue = engine::SqliteEventQueue::Open(path);
    ASSERT_NE(queue, nullptr);
    // The properties alone come to 200 x 200 = 40000 characters, so the file reaches well beyond
    // the stretch that is overwritten.
    for (int i = 0; i < 200; ++i) {
      QueuedEvent e = Make("events", "e" + std::to_string(i), std::string(200, 'x'));
      ASSERT_TRUE(queue->Append(e));
    }
  }
  // Opening for both reading and writing keeps the existing content; output mode alone would
  // truncate the file. The junk covers bytes 4196 to 12195, leaving the start of the file intact
  // so that it still looks like a database.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(4096 + 100);
  const std::string junk(8000, '\x5a');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedQueue,
    ::testing::Values(DamagedCase{"NotADatabase",
                                  [](const std::string& p) { WriteText(p, "this is somebody's file"); }},
                      DamagedCase{"HeaderOnly",
                                  [](const std::string& p) {
                                    // The explicit length of 16 keeps the zero byte that ends the
                                    // SQLite header text; without it the string would stop after
                                    // 15 characters.
                                    WriteText(p, std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f'));
                                  }},
                      DamagedCase{"ForeignTable", MakeForeignDatabase}, DamagedCase{"DamagedPages", MakeCorruptQueue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteEventQueue, APlaceThatCannotHoldAQueueIsAnError) {
  testing_support::TempFolder folder;
  const std::string blocker = folder.File("file");
  WriteText(blocker, "x");
  // The three places are an existing folder, an empty path and a path below a regular file.
  for (const std::string& path : {folder.Path().string(), std::string(), blocker + "/queue.sqlite"}) {
    std::string error;
    EXPECT_EQ(engine::SqliteEventQueue::Open(path, &error), nullptr) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  // Unlike a damaged file, a folder in the way must stay where it is, and nothing may be renamed
  // to make room.
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
  EXPECT_TRUE(MovedAside(folder.Path()).empty());
}

// Each stream keeps at most its cap of events: the oldest of that stream go first, other streams are
// untouched, and what went is counted, also across a reopen.
TEST_P(EventQueueContract, AStreamBeyondItsCapDropsItsOldestAndCountsThem) {
  queue_->SetStreamCap(3);
  QueuedEvent other = Make("events", "kept");
  ASSERT_TRUE(queue_->Append(other));
  // With a cap of 3, adding p4 pushes out p1 and adding p5 pushes out p2, so two are counted as
  // dropped. The event in the other stream does not use up any of that room.
  for (int i = 1; i <= 5; ++i) {
    QueuedEvent e = Make("progression", "p" + std::to_string(i));
    ASSERT_TRUE(queue_->Append(e));
  }
  EXPECT_EQ(Names(queue_->Oldest("progression", 10)), (std::vector<std::string>{"p3", "p4", "p5"}));
  EXPECT_EQ(Names(queue_->Oldest("events", 10)), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(queue_->Dropped("progression"), 2u);
  EXPECT_EQ(queue_->Dropped("events"), 0u);
  EXPECT_EQ(queue_->Dropped(), 2u);
  // A smaller cap applies from the next append on.
  queue_->SetStreamCap(1);
  // At the new cap of 1, p6 pushes out p3, p4 and p5 together, which raises the count from 2 to 5.
  QueuedEvent last = Make("progression", "p6");
  ASSERT_TRUE(queue_->Append(last));
  EXPECT_EQ(Names(queue_->Oldest("progression", 10)), (std::vector<std::string>{"p6"}));
  EXPECT_EQ(queue_->Dropped("progression"), 5u);
}

TEST(SqliteEventQueue, DroppedCountsAndTheDefaultCapOutliveTheRun) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("queue.sqlite");
  {
    auto queue = engine::SqliteEventQueue::Open(path);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->StreamCap(), engine::EventQueue::kDefaultStreamCap);
    queue->SetStreamCap(2);
    // Four events under a cap of 2 leave two stored and two dropped. The scope then closes the
    // queue, so the numbers checked below can only come from the file.
    for (int i = 0; i < 4; ++i) {
      QueuedEvent e = Make("social", "app_activated");
      ASSERT_TRUE(queue->Append(e));
    }
  }
  auto queue = engine::SqliteEventQueue::Open(path);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->Count("social"), 2u);
  EXPECT_EQ(queue->Dropped("social"), 2u);
}

}  // namespace
