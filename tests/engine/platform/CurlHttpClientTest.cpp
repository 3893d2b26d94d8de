/*
 * Drives the curl-backed HTTP client against servers on the loopback interface and checks how
 * requests end, first with the client alone and then inside a ticking engine. Transfers move
 * forward in Poll, which the first tests call themselves through PollUntilDone, while the
 * ProbeInEngine tests leave it to the engine's Tick. A request is a handle whose Response and
 * Operation tell the outcome, and InFlight shows whether the client still holds the transfer.
 * AnsweringServer supplies the answers, and SilentServer keeps a transfer open for the timeout and
 * release tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/Platform.h"
#include "support/EnvGuard.h"
#include "tests/engine/platform/LoopbackServers.h"

using engine::CurlHttpClient;
using engine::HttpRequest;

namespace {

using Clock = std::chrono::steady_clock;

// Polls until the request is done, for at most `limit` (a bound against a hanging test, not a
// speed check).
bool PollUntilDone(CurlHttpClient& client, const HttpRequest& request, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!request.IsDone() && Clock::now() < end) {
    client.Poll();
    // Gives the server's thread time to answer instead of spinning through the whole limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asked afresh, so running out of time gives false, while a request that ended in the last Poll
  // still counts.
  return request.IsDone();
}

// One target and the outcome it must give. completed and protocolError can both be true: a 404 is
// a whole answer that still counts as a failure. A connectionError goes with status 0, as no
// answer came.
struct ProbeCase {
  const char* name;
  enum class Target { OkPath, MissingPath, ClosedPort, Silent } target;
  bool completed;
  bool connectionError;
  bool protocolError;
  long status;
};

class HeadRequest : public ::testing::TestWithParam<ProbeCase> {
 protected:
  std::string Url(ProbeCase::Target target) {
    switch (target) {
      case ProbeCase::Target::OkPath:
        return LoopbackUrl(server_.Port(), "/ok");
      case ProbeCase::Target::MissingPath:
        return LoopbackUrl(server_.Port(), "/missing");
      case ProbeCase::Target::ClosedPort:
        // The server inside ClosedPort is gone by the time the URL is built, so nothing listens
        // there.
        return LoopbackUrl(ClosedPort(), "/ok");
      case ProbeCase::Target::Silent:
        return LoopbackUrl(silent_.Port(), "/ok");
    }
    // Each enumerator returns above; this only gives the function a value on its remaining path.
    return {};
  }
  AnsweringServer server_;
  SilentServer silent_;
};

TEST_P(HeadRequest, ReportsHowTheRequestEnded) {
  const ProbeCase& c = GetParam();
  CurlHttpClient client;
  // The short timeout is what ends the Silent case; the ten seconds below are far longer, so the
  // client's own limit has to act first.
  HttpRequest request = client.Head(Url(c.target), 0.3f);
  EXPECT_FALSE(request.IsDone());  // nothing happens before the frame polls
  ASSERT_TRUE(PollUntilDone(client, request, std::chrono::seconds(10)));
  const engine::HttpResponse& r = request.Response();
  EXPECT_EQ(r.completed, c.completed);
  EXPECT_EQ(r.connectionError, c.connectionError);
  EXPECT_EQ(r.protocolError, c.protocolError);
  EXPECT_EQ(r.status, c.status);
  // completed alone is not success: in the NotFound row it is true, yet the operation must have
  // failed.
  EXPECT_EQ(request.Operation().Succeeded(), !c.connectionError && !c.protocolError);
  EXPECT_EQ(r.error.empty(), !c.connectionError && !c.protocolError) << r.error;
  EXPECT_EQ(client.InFlight(), 0);
}

// The last argument turns the row's name into part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HeadRequest,
    ::testing::Values(ProbeCase{"Ok", ProbeCase::Target::OkPath, true, false, false, 200},
                      ProbeCase{"NotFound", ProbeCase::Target::MissingPath, true, false, true, 404},
                      ProbeCase{"ClosedPort", ProbeCase::Target::ClosedPort, false, true, false, 0},
                      ProbeCase{"NeverAnswers", ProbeCase::Target::Silent, false, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// URLs that cannot be probed end as connection errors, never as a crash or a hang.
class UnusableUrl : public ::testing::TestWithParam<std::string> {};

TEST_P(UnusableUrl, EndsAsConnectionError) {
  CurlHttpClient client;
  HttpRequest request = client.Head(GetParam(), 0.3f);
  ASSERT_TRUE(PollUntilDone(client, request, std::chrono::seconds(10)));
  EXPECT_TRUE(request.Response().connectionError);
  EXPECT_FALSE(request.Response().completed);
  EXPECT_FALSE(request.Response().error.empty());
}

// curl itself can open file and ftp URLs, so those rows hold the client to HTTP. 99999 is above
// the highest port, 65535, and the last row carries a line break that would begin a header of its
// own.
INSTANTIATE_TEST_SUITE_P(BadUrls, UnusableUrl,
                         ::testing::Values("", "not a url", "file:///etc/passwd", "ftp://127.0.0.1/",
                                           "http://127.0.0.1:99999/", std::string("http://127.0.0.1/\r\nX: y")));

// Sets no content type, yet the server must see application/json, so that header has to come from
// the engine's side.
engine::HttpPost JsonPost(std::string body, std::string key) {
  engine::HttpPost post;
  post.body = std::move(body);
  post.headers.emplace_back("X-Api-Key", std::move(key));
  return post;
}

TEST(CurlHttpClient, PostSendsTheBodyAndHeadersAndReportsTheAnswer) {
  AnsweringServer server;
  CurlHttpClient client;
  HttpRequest ok = client.Post(LoopbackUrl(server.Port(), "/post"), JsonPost(R"({"events":[1]})", "k1"), 2.0f);
  HttpRequest failed = client.Post(LoopbackUrl(server.Port(), "/fail"), JsonPost("{}", "k2"), 2.0f);
  EXPECT_FALSE(ok.IsDone());  // nothing happens before the frame polls
  ASSERT_TRUE(PollUntilDone(client, ok, std::chrono::seconds(10)));
  // Both requests share one client, so the polling above has moved this one along too and it may
  // already be done.
  ASSERT_TRUE(PollUntilDone(client, failed, std::chrono::seconds(10)));
  EXPECT_TRUE(ok.Response().completed);
  EXPECT_EQ(ok.Response().status, 201);
  EXPECT_TRUE(ok.Operation().Succeeded());
  EXPECT_TRUE(failed.Response().protocolError);
  EXPECT_EQ(failed.Response().status, 500);

  const auto posted = server.PostedRequests();
  ASSERT_EQ(posted.size(), 2u);
  // The two posts can arrive in either order, so the key tells which record belongs to the first
  // request.
  const auto& first = posted[0].key == "k1" ? posted[0] : posted[1];
  EXPECT_EQ(first.body, R"({"events":[1]})");
  EXPECT_EQ(first.contentType, "application/json");
  EXPECT_EQ(first.userAgent, "swingrun/" SWINGRUN_VERSION);
  EXPECT_EQ(client.InFlight(), 0);
}

// Header text is data: a line break would start a header of the caller's choosing.
TEST(CurlHttpClient, AHeaderWithALineBreakIsRefusedBeforeAnythingIsSent) {
  AnsweringServer server;
  CurlHttpClient client;
  // The first pair is spelled out because the element type is deduced from it. The explicit length
  // 3 keeps the zero byte, at which a plain C string would end after "k".
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"X-Api-Key", "k\r\nX-Injected: 1"},
                                    {"X-Api-Key", std::string("k\0x", 3)},
                                    {"X-Bad:Name", "v"},
                                    {"", "v"}}) {
    engine::HttpPost post;
    post.headers.emplace_back(name, value);
    HttpRequest request = client.Post(LoopbackUrl(server.Port(), "/post"), post, 2.0f);
    // Done before a single Poll, unlike a request that is really sent.
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.Response().connectionError);
  }
  // Gives a wrongly queued request the chance to go out before the server's records are checked.
  client.Poll();
  EXPECT_TRUE(server.PostedRequests().empty());
}

// No request ever goes through a proxy, whatever the environment names: the proxy sees nothing and
// the server gets the request.
TEST(CurlHttpClient, RequestsNeverGoThroughAProxy) {
  SilentServer proxy;
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
  AnsweringServer server;
  CurlHttpClient client;
  HttpRequest head, post;
  {
    testing_support::EnvGuard env;
    env.ProxyEverythingTo(proxyUrl);
    head = client.Head(LoopbackUrl(server.Port(), "/ok"), 1.0f);
    post = client.Post(LoopbackUrl(server.Port(), "/post"), JsonPost("{}", "secret"), 1.0f);
    // curl looks up the proxy variables when a transfer begins, so the polling has to stay inside
    // the block along with the guard.
    ASSERT_TRUE(PollUntilDone(client, head, std::chrono::seconds(10)));
    ASSERT_TRUE(PollUntilDone(client, post, std::chrono::seconds(10)));
  }
  EXPECT_FALSE(proxy.Contacted());
  // An untouched proxy would also fit requests that never left; the two statuses show that they
  // reached the server.
  EXPECT_EQ(head.Response().status, 200);
  EXPECT_EQ(post.Response().status, 201);
}

TEST(CurlHttpClient, TimeoutsThatWouldNeverEndAreCapped) {
  // A zero, negative or NaN timeout must not mean "wait forever"; the request still runs.
  AnsweringServer server;
  CurlHttpClient client;
  // To curl a timeout of 0 means no limit, and 1e30 is more than an integer count of milliseconds
  // can hold. Whatever replaces these values must still leave time for the 200.
  for (float timeout : {0.0f, -1.0f, std::nanf(""), 1e30f}) {
    HttpRequest request = client.Head(LoopbackUrl(server.Port(), "/ok"), timeout);
    ASSERT_TRUE(PollUntilDone(client, request, std::chrono::seconds(10))) << timeout;
    EXPECT_EQ(request.Response().status, 200) << timeout;
  }
}

TEST(CurlHttpClient, DroppedRequestIsReleasedOnNextPoll) {
  SilentServer silent;
  CurlHttpClient client;
  {
    // The server never answers and the timeout is long, so only the handle's end at the closing
    // brace can bring InFlight back to 0.
    HttpRequest request = client.Head(LoopbackUrl(silent.Port(), "/"), 5.0f);
    client.Poll();
    EXPECT_EQ(client.InFlight(), 1);
  }
  client.Poll();
  EXPECT_EQ(client.InFlight(), 0);
}

// The request is declared outside the block to outlive its client. Closing the client must finish
// the operation, or whoever waits on it would wait forever, and the response must stay readable
// afterwards.
TEST(CurlHttpClient, WaitingOperationsFinishAsFailedWhenTheClientCloses) {
  SilentServer silent;
  HttpRequest request;
  {
    CurlHttpClient client;
    request = client.Head(LoopbackUrl(silent.Port(), "/"), 5.0f);
    client.Poll();
  }
  EXPECT_TRUE(request.IsDone());
  EXPECT_TRUE(request.Operation().HasFailed());
  EXPECT_TRUE(request.Response().connectionError);
}

// In the engine: a routine waits for the probe while frames keep running, and stopping the routine
// releases the request.
struct Host : engine::Component {};

// The URL is taken by value so that the coroutine keeps its own copy across the wait; http and
// online are references and must outlive the routine. The request lives in the coroutine's frame,
// so destroying the frame drops the handle. online is written only after the wait, so an empty
// value means the routine never got that far.
engine::Routine Probe(engine::HttpClient& http, std::string url, std::optional<bool>& online) {
  HttpRequest request = http.Head(url, 1.0f);
  co_await request.Operation();
  const engine::HttpResponse& r = request.Response();
  online = !r.connectionError && !r.protocolError && r.status == 200;
}

class ProbeInEngine : public ::testing::Test {
 protected:
  ProbeInEngine() {
    auto client = std::make_unique<CurlHttpClient>();
    // Taken before the move, which empties the unique_ptr; from then on this pointer only borrows
    // the client.
    client_ = client.get();
    engine_.GetSystem<engine::Platform>().SetHttp(std::move(client));
    host_ = &engine_.CreateObject("host").AddComponent<Host>();
  }
  // Each round advances the engine by a fixed 1/60 s but sleeps 2 ms of real time, which the
  // sockets need. Running out of time is not reported, so callers check their condition again.
  void TickUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < end) {
      engine_.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  engine::HttpClient& Http() { return engine_.GetSystem<engine::Platform>().Http(); }

  engine::Engine engine_;
  CurlHttpClient* client_ = nullptr;
  Host* host_ = nullptr;
};

TEST_F(ProbeInEngine, RoutineResumesWithTheResult) {
  AnsweringServer server;
  std::optional<bool> up, down;
  host_->StartRoutine(Probe(Http(), LoopbackUrl(server.Port(), "/ok"), up));
  host_->StartRoutine(Probe(Http(), LoopbackUrl(server.Port(), "/missing"), down));
  const auto framesBefore = engine_.Time().frameCount;
  TickUntil([&] { return up.has_value() && down.has_value(); });
  // Both must hold a value before they are dereferenced below; the 404 has to give false, not an
  // empty result.
  ASSERT_TRUE(up.has_value() && down.has_value());
  EXPECT_TRUE(*up);
  EXPECT_FALSE(*down);
  EXPECT_GT(engine_.Time().frameCount, framesBefore + 1);  // frames ran while the probe was out
}

TEST_F(ProbeInEngine, StoppingTheRoutineReleasesTheRequest) {
  SilentServer silent;
  std::optional<bool> result;
  engine::RoutineHandle handle = host_->StartRoutine(Probe(Http(), LoopbackUrl(silent.Port(), "/"), result));
  engine_.Tick(1.0f / 60.0f);
  EXPECT_EQ(client_->InFlight(), 1);
  // Ends the routine at its co_await, so the line that sets result never runs.
  handle.Stop();
  engine_.RunFrames(2);
  EXPECT_EQ(client_->InFlight(), 0);
  EXPECT_FALSE(result.has_value());
}

// Same release as stopping the handle, but reached through the owner of the routine. host_ is not
// used again once its object has been handed to Destroy.
TEST_F(ProbeInEngine, DestroyingTheHostReleasesTheRequest) {
  SilentServer silent;
  std::optional<bool> result;
  host_->StartRoutine(Probe(Http(), LoopbackUrl(silent.Port(), "/"), result));
  engine_.Tick(1.0f / 60.0f);
  engine_.Destroy(*host_->gameObject());
  engine_.RunFrames(2);
  EXPECT_EQ(client_->InFlight(), 0);
  EXPECT_FALSE(result.has_value());
}

}  // namespace
