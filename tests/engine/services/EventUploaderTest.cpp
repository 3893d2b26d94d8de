/*
 * Runs an uploader end to end against a real HTTP server on loopback. Events go into an in-memory
 * queue, the uploader posts them in batches, and the tests compare what reached the server with
 * what is left in the queue. The fixture owns the queue and the HTTP client, and the uploader
 * works through both. The uploader's clock is just the number handed to its Poll, so back-off
 * waits are tested by passing later times, while real time passes only for the network. The last
 * cases check which server addresses are accepted.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/CurlHttpClient.h"
#include "engine/services/EventUploader.h"
#include "engine/services/MemoryEventQueue.h"
#include "support/EnvGuard.h"
#include "support/SilentServer.h"
#include "tests/engine/services/LoopbackServer.h"

namespace {

using engine::EventUploader;
using engine::QueuedEvent;

using services_test::ClosedPort;
using services_test::LoopbackServer;
using testing_support::SilentServer;

// The queue and client are fixture members and each uploader is a local of its test, so the
// uploader is gone before the things it refers to.
class UploaderTest : public ::testing::Test {
 protected:
  void Queue(const std::string& name, const std::string& stream = "events") {
    QueuedEvent e;
    e.stream = stream;
    e.name = name;
    e.properties = R"({"level_id":1})";
    queue_.Append(e);
  }

  engine::UploadOptions Options() {
    engine::UploadOptions o;
    // With two events to a batch, three queued events need two requests.
    o.batchSize = 2;
    o.timeoutSeconds = 2.0;
    // With the cap below, the waits after failures in a row are 4, 8 and then 10 seconds, because
    // 16 would exceed the cap.
    o.firstRetrySeconds = 4.0;
    o.maxRetrySeconds = 10.0;
    return o;
  }

  // Hands out a getter for the fixture's client, not the client itself. It captures this, so it
  // must not outlive the test.
  EventUploader::HttpSource Http() {
    return [this]() -> engine::HttpClient& { return http_; };
  }

  // Polls at game-independent time `now` until no request is in flight, bounded in real time; the
  // HTTP client is polled as the frame would.
  void Settle(EventUploader& uploader, double now) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The client is polled first so that a finished transfer is known before the uploader looks.
    // After an accepted batch the next one goes out at the same `now`, so one call can empty
    // several batches. After a failure the next attempt lies later than `now`, and the loop ends.
    for (;;) {
      http_.Poll();
      uploader.Poll(now);
      if (!uploader.Busy()) return;
      // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "upload did not finish";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::vector<std::string> QueuedNames() {
    std::vector<std::string> out;
    // Covers every stream, not just the uploader's, up to 100 events, so events that must stay
    // untouched show up too.
    for (const auto& e : queue_.Oldest({}, 100)) out.push_back(e.name);
    return out;
  }

  engine::MemoryEventQueue queue_;
  engine::CurlHttpClient http_;
};

TEST_F(UploaderTest, AcceptedBatchesLeaveTheQueueInOrder) {
  LoopbackServer server;
  Queue("a");
  Queue("p", "progression");
  Queue("b");
  Queue("c");
  EventUploader uploader(queue_, Http(), "events", server.Url(), "secret-key", Options());
  Settle(uploader, 0.0);

  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"p"}));  // other streams are not this uploader's
  auto bodies = server.Bodies();
  // "a" and "b" fill the first batch and "c" goes alone in the second. "p" belongs to another
  // stream and takes no place in either.
  ASSERT_EQ(bodies.size(), 2u);
  std::vector<std::string> sent;
  for (const auto& body : bodies) {
    auto json = nlohmann::json::parse(body);
    for (const auto& e : json.at("events")) {
      sent.push_back(e.at("name"));
      EXPECT_EQ(e.at("properties").at("level_id"), 1);
      EXPECT_EQ(e.at("stream"), "events");
    }
    EXPECT_EQ(body.find("secret-key"), std::string::npos) << "the key belongs in the header only";
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"a", "b", "c"}));
  // One entry for each request, so the second batch has to carry the key as well.
  EXPECT_EQ(server.Keys(), (std::vector<std::string>{"secret-key", "secret-key"}));
  EXPECT_EQ(uploader.FailuresInARow(), 0);
}

TEST_F(UploaderTest, AnswerRemovesOnlyTheBatchItWasFor) {
  LoopbackServer server;
  // The first request is accepted and the second refused, so "late" must still be queued at the
  // end unless the first answer wrongly removed it.
  server.Answers({200, 500});
  server.Hold();
  Queue("a");
  EventUploader uploader(queue_, Http(), "events", server.Url(), "k", Options());
  // Starts the request while "a" is the only event queued, which fixes the contents of the first
  // batch.
  uploader.Poll(0.0);
  ASSERT_TRUE(uploader.Busy());
  http_.Poll();
  Queue("late");  // arrives while the batch with "a" is on its way
  // Without this the handler would go on waiting and the first request would run into its 2 second
  // timeout instead of getting its 200.
  server.Release();
  Settle(uploader, 0.0);
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"late"}));
  // The one failure is the 500 for the batch with "late"; the 200 before it counted as a success.
  EXPECT_EQ(uploader.FailuresInARow(), 1);
}

// The API key travels to the configured server only: a proxy named by the environment is never used,
// so it never sees the key (nor anything else).
TEST_F(UploaderTest, TheKeyNeverGoesThroughAProxy) {
  SilentServer proxy;
  testing_support::EnvGuard env;
  // Must come before the first request. The client already exists, but libcurl looks up proxy
  // variables when it sets up a transfer, so they still take effect here.
  env.ProxyEverythingTo(proxy.Url());
  LoopbackServer server;
  Queue("a");
  engine::UploadOptions options = Options();
  // Keeps a failing run short: a request that went to the proxy and got no answer would end after
  // one second.
  options.timeoutSeconds = 1.0;
  EventUploader uploader(queue_, Http(), "events", server.Url(), "secret-key", options);
  Settle(uploader, 0.0);
  EXPECT_FALSE(proxy.Contacted()) << "the request went to the proxy";
  EXPECT_EQ(server.Keys(), (std::vector<std::string>{"secret-key"}));
  EXPECT_TRUE(QueuedNames().empty()) << uploader.LastError();
}

// A key that would break the request's header lines is refused before anything is sent.
TEST_F(UploaderTest, AKeyWithALineBreakIsNeverSent) {
  LoopbackServer server;
  Queue("a");
  EventUploader uploader(queue_, Http(), "events", server.Url(), "k\r\nX-Injected: 1", Options());
  Settle(uploader, 0.0);
  EXPECT_TRUE(server.Bodies().empty());
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"a"}));
  // The refusal counts as a failed attempt like any other, and the event stays queued.
  EXPECT_EQ(uploader.FailuresInARow(), 1);
}

struct FailureCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* label;
  int status;  // answer of the server, 0 for no server at all
  bool hold;   // the server never answers in time
};

// UploaderTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UploaderFailure : public UploaderTest, public ::testing::WithParamInterface<FailureCase> {};

// Follows three failed attempts in uploader time: at 100, at 104 (4 later) and at 112 (8 later),
// with the next due at 122. Both events must survive all of them in their order.
TEST_P(UploaderFailure, KeepsTheBatchAndBacksOffTwiceAsLongEachTime) {
  const FailureCase c = GetParam();
  std::unique_ptr<LoopbackServer> server;
  // The address for the case without a server: connections to a port with no listener are refused.
  std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/batch";
  if (c.status != 0) {
    server = std::make_unique<LoopbackServer>();
    server->Status(c.status);
    if (c.hold) server->Hold();
    url = server->Url();
  }
  engine::UploadOptions options = Options();
  // The held answer never comes, so each of the three attempts lasts its full timeout. At 0.2
  // seconds that is 0.6 in all, not 6.
  if (c.hold) options.timeoutSeconds = 0.2;
  Queue("a");
  Queue("b");
  EventUploader uploader(queue_, Http(), "events", url, "k", options);

  Settle(uploader, 100.0);
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(uploader.FailuresInARow(), 1);
  EXPECT_FALSE(uploader.LastError().empty());
  EXPECT_DOUBLE_EQ(uploader.NextAttemptAt(), 104.0);

  // A tenth of a second before the attempt is due. The client isn't polled in between, so a
  // request started here would still show as busy.
  uploader.Poll(103.9);  // still waiting
  EXPECT_FALSE(uploader.Busy());

  Settle(uploader, 104.0);
  EXPECT_EQ(uploader.FailuresInARow(), 2);
  EXPECT_DOUBLE_EQ(uploader.NextAttemptAt(), 112.0);
  Settle(uploader, 112.0);
  // Doubling again would mean 16 seconds and an attempt at 128.
  EXPECT_DOUBLE_EQ(uploader.NextAttemptAt(), 122.0);  // capped at maxRetrySeconds
  EXPECT_EQ(QueuedNames(), (std::vector<std::string>{"a", "b"}));
}

// A redirect counts as a failure, not as an address to follow with the key. In the timeout case
// the 200 is never delivered, so only the missing answer decides.
INSTANTIATE_TEST_SUITE_P(Answers, UploaderFailure,
                         ::testing::Values(FailureCase{"ServerError", 500, false}, FailureCase{"Redirect", 302, false},
                                           FailureCase{"TimedOut", 200, true}, FailureCase{"Refused", 0, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(UploaderTest, RecoversAfterFailuresAndResetsTheBackOff) {
  LoopbackServer server;
  server.Status(503);
  Queue("a");
  EventUploader uploader(queue_, Http(), "events", server.Url(), "k", Options());
  Settle(uploader, 0.0);
  ASSERT_EQ(uploader.FailuresInARow(), 1);
  // 204 has no body to speak of and yet must count as accepted, just like 200.
  server.Status(204);
  // The failure at 0 put the next attempt at 4; polling any earlier would send nothing.
  Settle(uploader, 4.0);
  EXPECT_TRUE(QueuedNames().empty());
  EXPECT_EQ(uploader.FailuresInARow(), 0);
  EXPECT_TRUE(uploader.LastError().empty());
}

struct UrlCase {
  const char* url;
  bool allowed;
};

class UploadUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UploadUrl, OnlySecureOrLocalServersGetTheKey) {
  std::string why;
  // The reason is printed only when the check fails, after the call has filled it in.
  EXPECT_EQ(EventUploader::IsAllowedUrl(GetParam().url, &why), GetParam().allowed) << why;
  if (!GetParam().allowed) {
    EXPECT_FALSE(why.empty());
  }
}

// The scheme is compared without regard to case. Plain http passes only for the local machine, and
// the whole host has to match: 127.0.0.1.example.org starts like the loopback address but names
// another host.
INSTANTIATE_TEST_SUITE_P(
    Urls, UploadUrl,
    ::testing::Values(UrlCase{"https://collect.example.org/batch", true}, UrlCase{"HTTPS://Collect.Example.org", true},
                      UrlCase{"http://127.0.0.1:8080/batch", true}, UrlCase{"http://localhost/batch", true},
                      UrlCase{"http://collect.example.org/batch", false},
                      UrlCase{"http://127.0.0.1.example.org/", false}, UrlCase{"ftp://collect.example.org/", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"not a url", false}, UrlCase{"", false}));

}  // namespace
