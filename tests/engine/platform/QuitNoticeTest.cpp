/*
 * Checks that a first SIGINT or SIGTERM sets a quit flag, that a second one ends the process, and
 * that Shutdown raises OnQuit before objects are destroyed. The handlers must be installed before
 * a signal is raised, or its default action would end the test program. The flag belongs to the
 * whole process, so tests clear it when they finish.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QuitSignal.h"

namespace {

class QuitSignal : public ::testing::TestWithParam<int> {
 protected:
  // Runs even when an ASSERT leaves the test early, so a set flag cannot leak into the next case.
  void TearDown() override { engine::ClearQuitRequest(); }
};

TEST_P(QuitSignal, SetsTheFlagInsteadOfEndingTheProcess) {
  engine::InstallQuitSignalHandlers();
  EXPECT_FALSE(engine::QuitRequested());
  ASSERT_EQ(raise(GetParam()), 0);
  EXPECT_TRUE(engine::QuitRequested());
  engine::ClearQuitRequest();
  EXPECT_FALSE(engine::QuitRequested());
}

TEST_P(QuitSignal, SecondSignalEndsTheProcess) {
  const int sig = GetParam();
  // The second signal is meant to kill, so it is raised in a child and the parent inspects how
  // that ended.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::InstallQuitSignalHandlers();
    raise(sig);
    if (!engine::QuitRequested()) _exit(3);
    raise(sig);
    _exit(0);  // still alive: the second signal was swallowed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(WTERMSIG(status), sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "Interrupt" : "Terminate"; });

// Saves its pending value when the game quits, as a save system would.
struct Seen {
  bool quit = false;
  bool destroyedBeforeQuit = false;
  bool destroyed = false;
};

struct PendingWriter : engine::Component {
  int frames = 0;
  // Set by the test after AddComponent. It must outlive the component, because OnDestroy writes
  // through it.
  Seen* seen = nullptr;
  void Awake() override { engine().OnQuit.Add(this, &PendingWriter::OnQuit); }
  void Update() override {
    // raise returns after the handler has run, so the flag is set before the loop tests it and
    // `frames` stays at 3.
    if (++frames == 3) raise(SIGTERM);
  }
  void OnDestroy() override {
    seen->destroyed = true;
    seen->destroyedBeforeQuit = !seen->quit;
  }
  void OnQuit() {
    seen->quit = true;
    engine().GetSystem<engine::Platform>().Store().SetInt("frames", frames);
  }
};

// The headless loop: run frames until a quit is asked for, then shut down. Components write what is
// pending in OnQuit, and the platform flushes the store after them.
TEST(QuitNotice, SignalStopsTheLoopAndOnQuitRunsBeforeObjectsGo) {
  engine::InstallQuitSignalHandlers();
  auto store = std::make_unique<engine::MemorySettingsStore>();
  // Taken before the move, and valid only while the engine that receives the store lives.
  engine::MemorySettingsStore* seen = store.get();
  int quits = 0;
  Seen seenBy;
  {
    engine::Engine e;
    e.GetSystem<engine::Platform>().SetStore(std::move(store));
    auto& writer = e.CreateObject("writer").AddComponent<PendingWriter>();
    writer.seen = &seenBy;
    e.OnQuit.Add([&] { ++quits; });
    // The limit of 100 turns a missed signal into a failure instead of an endless loop.
    for (int i = 0; i < 100 && !engine::QuitRequested(); ++i) e.Tick(1.0f / 60.0f);
    ASSERT_TRUE(engine::QuitRequested());
    EXPECT_EQ(writer.frames, 3);
    e.Shutdown();
    EXPECT_EQ(seen->GetInt("frames"), 3);
    EXPECT_EQ(seen->SaveCount(), 1);
    e.Shutdown();  // a second call raises nothing
  }
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(seenBy.destroyed);
  EXPECT_FALSE(seenBy.destroyedBeforeQuit);
  engine::ClearQuitRequest();
}

}  // namespace
