/*
 * Checks the path of an analytics event: a client logs it, a replaceable queue keeps it, and
 * frames post it to a server and take it off the queue. The cases share a fixture holding a live
 * engine, whose clients feed one queue reached through `services_.Queue()`. Install order matters,
 * as events may be waiting in memory when the SQLite queue takes over. The later cases swap in a
 * queue that can refuse events, to follow how refused ones are held, retried by frames or at
 * shutdown, and finally counted as lost.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/services/AnalyticsJson.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/MemoryEventQueue.h"
#include "engine/services/SqliteEventQueue.h"
#include "support/LogText.h"
#include "support/TempFolder.h"
#include "tests/engine/services/LoopbackServer.h"

namespace {

using engine::AnalyticsServices;

// Keeps the order of the input, so comparing the result with a list checks the sequence as well as
// the content.
std::vector<std::string> Names(const std::vector<engine::QueuedEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name);
  return out;
}

// GoogleTest builds a new fixture for each test, so queues, settings and initialised clients don't
// carry over. `engine_` must stay declared before `services_`, whose initialiser reads it.
class ServicesTest : public ::testing::Test {
 protected:
  engine::Engine engine_;
  AnalyticsServices& services_ = engine_.GetSystem<AnalyticsServices>();
};

TEST_F(ServicesTest, InstallingTheLocalQueueKeepsWhatWasQueuedBeforeAndOutlivesTheRun) {
  testing_support::TempFolder folder;
  services_.Events().Initialize("k");
  services_.Events().LogEvent("early");
  const std::string dataDir = (folder.Path() / "profile" / "data").string();  // made when missing
  std::string error;
  ASSERT_TRUE(engine::InstallLocalAnalytics(engine_, dataDir, &error)) << error;
  services_.Events().LogEvent("late", {{"level_id", 3}});

  // Opens the file a second time while the engine is still running, so both events must already be
  // on disk without any shutdown or flush call.
  auto reopened = engine::SqliteEventQueue::Open(dataDir + "/" + AnalyticsServices::kQueueFileName);
  ASSERT_NE(reopened, nullptr);
  auto stored = reopened->Oldest({}, 10);
  EXPECT_EQ(Names(stored), (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(stored[1].properties, R"({"level_id":3})");
  EXPECT_EQ(stored[1].deviceId, engine_.GetSystem<engine::Platform>().DeviceId());
}

// A queue file damaged by a crash or a bad disk must not cost every later event of the profile.
TEST_F(ServicesTest, ADamagedQueueFileIsMovedAsideAndTheEventsAreKeptAgain) {
  testing_support::TempFolder folder;
  const std::string dataDir = folder.Path().string();
  const std::string queuePath = dataDir + "/" + AnalyticsServices::kQueueFileName;
  { std::ofstream(queuePath) << "garbage that used to be a queue"; }
  engine::LogCapture log;
  std::string error;
  // The garbage was written through a temporary stream, closed at the end of its statement, so the
  // bytes are on disk before the install opens the file. The log capture must also exist by now,
  // or the warning would be missed.
  ASSERT_TRUE(engine::InstallLocalAnalytics(engine_, dataDir, &error)) << error;
  EXPECT_TRUE(testing_support::LoggedWith(log, engine::LogLevel::Warning, "is not a readable database"));
  services_.Events().Initialize("k");
  services_.Events().LogEvent("kept");

  auto reopened = engine::SqliteEventQueue::Open(queuePath);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Names(reopened->Oldest({}, 10)), (std::vector<std::string>{"kept"}));
  // Empty here means that this second opening found a readable database and had nothing to set
  // aside.
  EXPECT_TRUE(reopened->MovedAside().empty());
}

TEST_F(ServicesTest, TheStreamCapIsASettingThatEveryInstalledQueueKeeps) {
  testing_support::TempFolder folder;
  EXPECT_EQ(services_.Queue().StreamCap(), engine::EventQueue::kDefaultStreamCap);
  // Set before the install on purpose: the new queue has to take over the cap of 2 instead of
  // starting from the default.
  services_.SetStreamCap(2);
  ASSERT_TRUE(engine::InstallLocalAnalytics(engine_, folder.Path().string()));
  EXPECT_EQ(services_.Queue().StreamCap(), 2u);
  services_.Progression().Initialize();
  for (int i = 0; i < 3; ++i) {
    services_.Progression().AddProgressionEvent(engine::ProgressionStatus::Start, "Game", "Level_1");
  }
  // Three events against a cap of 2: two stay in the stream and one is counted as dropped.
  EXPECT_EQ(services_.Queue().Count(engine::ProgressionClient::kStream), 2u);
  EXPECT_EQ(services_.Queue().Dropped(engine::ProgressionClient::kStream), 1u);
}

TEST_F(ServicesTest, AFailedInstallKeepsTheMemoryQueueWorking) {
  testing_support::TempFolder folder;
  // The path names a regular file, so no data folder can be made or opened there.
  const std::string notAFolder = folder.File("file");
  { std::ofstream(notAFolder) << "x"; }
  engine::LogCapture log;
  std::string error;
  EXPECT_FALSE(engine::InstallLocalAnalytics(engine_, notAFolder, &error));
  EXPECT_FALSE(error.empty());
  // The text handed to the caller must also appear in the log, at error level.
  EXPECT_TRUE(log.Contains(error, engine::LogLevel::Error));
  EXPECT_FALSE(engine::InstallLocalAnalytics(engine_, ""));

  services_.Events().Initialize("k");
  services_.Events().LogEvent("still_queued");
  EXPECT_EQ(Names(services_.Queue().Oldest({}, 10)), (std::vector<std::string>{"still_queued"}));
}

TEST_F(ServicesTest, SecretsNeverReachTheLogOrTheQueue) {
  const std::string key = "KEY-7f3a91";
  const std::string host = "collect-7f3a91.example.org";
  // Starts before the first setter, so whatever the client logs while it is being configured is
  // searched too.
  engine::LogCapture log;
  auto& client = services_.Events();
  client.SetServerUrl("https://" + host + "/batch");
  client.SetLogging(true);
  client.TrackSessionEvents(true);
  client.Initialize(key);
  client.LogEvent("level_started", {{"level_id", 1}});
  client.SetServerUrl("http://" + host + "/plain");  // refused: the key would travel in clear text

  // Asserted first because the loop below would pass on an empty log and prove nothing.
  ASSERT_TRUE(log.Contains(R"(analytics: level_started {"level_id":1})", engine::LogLevel::Debug));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(host), std::string::npos) << line.text;
  }
  // The refused address also leaves the client without the https server it accepted earlier.
  EXPECT_FALSE(client.HasServer());
  for (const auto& e : services_.Queue().Oldest({}, 10)) {
    // Joined so that one search covers the four text fields.
    const std::string all = e.name + e.properties + e.deviceId + e.stream;
    EXPECT_EQ(all.find(key), std::string::npos);
    EXPECT_GT(e.sessionId, 0);
  }
}

TEST_F(ServicesTest, ClientsDropWhatComesBeforeTheirInitialisation) {
  services_.Events().LogEvent("too_early");
  services_.Progression().AddProgressionEvent(engine::ProgressionStatus::Start, "Game", "Level_1");
  services_.Social().ActivateApp();
  // Without a stream name the count spans the streams, so one check covers the three clients.
  EXPECT_EQ(services_.Queue().Count(), 0u);

  services_.Progression().Initialize();
  services_.Progression().AddProgressionEvent(engine::ProgressionStatus::Fail, "Game", "Level_1");
  auto progression = services_.Recorded(engine::ProgressionClient::kStream);
  ASSERT_EQ(progression.size(), 1u);
  EXPECT_EQ(progression[0].name, "fail");
  EXPECT_EQ(progression[0].properties, R"({"part1":"Game","part2":"Level_1"})");
}

TEST_F(ServicesTest, SocialInitialisationCompletesOnTheNextFrameAndRunsItsCallbackOnce) {
  auto& social = services_.Social();
  int completions = 0;
  // The callback logs an event itself. A client drops events before its initialisation, so the
  // recorded `app_activated` shows that the state is already set when the callback runs.
  social.Init([&] {
    ++completions;
    social.ActivateApp();
  });
  EXPECT_FALSE(social.IsInitialized());
  // More frames than completion needs, so a callback that fired again would push `completions`
  // above 1.
  engine_.RunFrames(3);
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Names(services_.Recorded(engine::SocialClient::kStream)), (std::vector<std::string>{"app_activated"}));
}

TEST_F(ServicesTest, DevLogKeepsEntriesAndWritesThemAtDebugLevel) {
  engine::LogCapture log;
  services_.DevLog().Log("StartLevel", "Level_2", "Analytics", engine::DevLogColor::Green);
  ASSERT_EQ(services_.DevLog().Entries().size(), 1u);
  EXPECT_EQ(services_.DevLog().Entries()[0].color, engine::DevLogColor::Green);
  // The third argument is printed first, in brackets, followed by the first and second.
  EXPECT_TRUE(log.Contains("[Analytics] StartLevel: Level_2", engine::LogLevel::Debug));
}

TEST(AnalyticsJson, BadTextIsCarriedNotThrown) {
  // The bytes 0xff and 0xfe never occur in valid UTF-8, and nlohmann's default dump throws on
  // them. The parse below therefore shows that the text was made encodable and the other
  // properties survived.
  const std::string badUtf8 = "bad \xff\xfe text";
  const std::string props = engine::PropertiesToJson({{"placement", badUtf8}, {"ratio", 0.5}, {"on", true}});
  auto parsed = nlohmann::json::parse(props);
  EXPECT_EQ(parsed.at("ratio"), 0.5);
  EXPECT_EQ(parsed.at("on"), true);

  engine::QueuedEvent damaged;
  damaged.name = "x";
  damaged.properties = "{not json";
  auto line = nlohmann::json::parse(engine::EventToJsonLine(damaged));
  // Properties that don't parse are carried as a plain JSON string, so the line as a whole remains
  // valid JSON.
  EXPECT_EQ(line.at("properties"), "{not json");
}

TEST_F(ServicesTest, FramesCarryQueuedEventsToTheServer) {
  services_test::LoopbackServer server;
  engine_.GetSystem<engine::Platform>().SetHttp(std::make_unique<engine::CurlHttpClient>());
  auto& client = services_.Events();
  client.SetServerUrl(server.Url());
  client.Initialize("k");
  client.LogEvent("level_completed", {{"level_id", 2}});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The wait is bounded by real time, so an event that never leaves the queue fails the check
  // below instead of hanging the run.
  while (services_.Queue().Count() != 0 && std::chrono::steady_clock::now() < deadline) {
    engine_.Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(services_.Queue().Count(), 0u);
  // One body means that the event was posted once, with no repeat during the many ticks.
  ASSERT_EQ(server.Bodies().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(server.Bodies()[0]).at("events").at(0).at("name"), "level_completed");
  EXPECT_EQ(Names(services_.Recorded()), (std::vector<std::string>{"level_completed"}));  // still in the view
}

}  // namespace

namespace {

// A queue that takes events only while `open` is set, as a disk that fills up and frees again. The
// switch is shared: the engine (and its last try at shutdown) outlives the test's own variables.
class GatedQueue : public engine::MemoryEventQueue {
 public:
  explicit GatedQueue(std::shared_ptr<bool> open) : open_(std::move(open)) {}
  // While closed, the base class isn't called, so nothing is stored and the caller sees false.
  bool Append(engine::QueuedEvent& event) override { return *open_ && MemoryEventQueue::Append(event); }

 private:
  std::shared_ptr<bool> open_;
};

TEST_F(ServicesTest, EventsTheQueueRefusesAreHeldRetriedAndCountedWhenStillRefusedAtTheEnd) {
  auto open = std::make_shared<bool>(false);
  auto gated = std::make_unique<GatedQueue>(open);
  // Taken before the move. Moving the `unique_ptr` leaves the object where it is, so the reference
  // holds for as long as the services keep this queue.
  GatedQueue& queue = *gated;
  services_.SetQueue(std::move(gated));
  services_.Events().Initialize("k");
  services_.Events().LogEvent("level_completed", {{"level_id", 1}});
  services_.Events().LogEvent("level_completed", {{"level_id", 2}});
  EXPECT_EQ(services_.NotQueued(), 2u);
  engine_.Tick(1.0f / 60.0f);  // tried again, still refused
  EXPECT_EQ(services_.NotQueued(), 2u);
  // Room again: the next try (at the latest a second on, or at the end) stores both, oldest first.
  *open = true;
  // Starts after the earlier refusals, so the check at the end concerns what the shutdown itself
  // logs.
  engine::LogCapture log;
  services_.Shutdown();
  EXPECT_EQ(services_.NotQueued(), 0u);
  EXPECT_EQ(Names(queue.Oldest({}, 10)), (std::vector<std::string>{"level_completed", "level_completed"}));
  // Both events have the same name, so `level_id` is what proves that the oldest went in first.
  EXPECT_EQ(queue.Oldest({}, 10)[0].properties, R"({"level_id":1})");
  EXPECT_FALSE(testing_support::LoggedWith(log, engine::LogLevel::Error, "could not be queued"));
}

TEST_F(ServicesTest, EventsStillRefusedAtTheEndAreReportedAsLost) {
  auto open = std::make_shared<bool>(false);
  services_.SetQueue(std::make_unique<GatedQueue>(open));
  services_.Events().Initialize("k");
  services_.Events().LogEvent("level_completed", {{"level_id", 1}});
  engine::LogCapture log;
  services_.Shutdown();
  EXPECT_EQ(services_.NotQueued(), 1u);
  EXPECT_TRUE(testing_support::LoggedWith(log, engine::LogLevel::Error, "1 event could not be queued"));
}

TEST_F(ServicesTest, HeldEventsGoInAsSoonAsTheQueueTakesThemAgain) {
  auto open = std::make_shared<bool>(false);
  auto gated = std::make_unique<GatedQueue>(open);
  GatedQueue& queue = *gated;
  services_.SetQueue(std::move(gated));
  services_.Events().Initialize("k");
  services_.Events().LogEvent("banner_started");
  *open = true;
  // Without any further event: the frame's own retry stores it.
  for (int i = 0; i < 90 && services_.NotQueued() > 0; ++i) {
    // 90 ticks of 1/60 s make 1.5 s of engine time, and 90 sleeps of 15 ms at least 1.35 s of real
    // time. Either way the loop outlasts a retry interval of one second.
    engine_.Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  EXPECT_EQ(services_.NotQueued(), 0u);
  // Exactly one: the retry must not store the held event twice.
  EXPECT_EQ(queue.Count(), 1u);
}

}  // namespace
