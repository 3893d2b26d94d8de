#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/SqliteSettingsStore.h"
#include "support/TempFolder.h"

namespace {

// The child opens its own store (nothing crosses the fork), sets keys in a loop and writes each
// key's number to the pipe once the set has returned. It stops by itself after kMaxKeys.
constexpr int kMaxKeys = 200000;
constexpr int kKillAfter = 300;

[[noreturn]] void WriteUntilKilled(const std::string& path, int out) {
  auto store = engine::SqliteSettingsStore::Open(path);
  if (!store) _exit(3);
  for (int i = 0; i < kMaxKeys; ++i) {
    const std::string key = "key" + std::to_string(i);
    store->SetInt(key, i);
    store->SetString("Data", "{\"n\":" + std::to_string(i) + "}");
    if (!store->LastError().empty()) _exit(4);
    const std::string line = std::to_string(i) + "\n";
    if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
  }
  _exit(0);
}

// Everything the child reported as set is in the store after it was killed in the middle of writing.
TEST(StoreDurability, KilledWriterLosesNothingItReported) {
  testing_support::TempFolder dir;
  const std::string path = dir.File("default.prefs.sqlite");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    WriteUntilKilled(path, fds[1]);
  }
  close(fds[1]);
  FILE* in = fdopen(fds[0], "r");
  ASSERT_NE(in, nullptr);

  std::vector<int> reported;
  int n = 0;
  while (static_cast<int>(reported.size()) < kKillAfter && std::fscanf(in, "%d", &n) == 1) reported.push_back(n);
  kill(child, SIGKILL);
  // Lines that were already in the pipe were reported too.
  while (std::fscanf(in, "%d", &n) == 1) reported.push_back(n);
  std::fclose(in);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;
  ASSERT_GE(reported.size(), static_cast<size_t>(kKillAfter));

  auto store = engine::SqliteSettingsStore::Open(path);
  ASSERT_TRUE(store);
  for (int i : reported) ASSERT_EQ(store->GetInt("key" + std::to_string(i), -1), i) << "key" << i;
  // The last reported document, or one written after it, never a torn one.
  const int last = reported.back();
  const std::string data = store->GetString("Data");
  const int stored = std::stoi(data.substr(5));
  EXPECT_GE(stored, last);
  EXPECT_EQ(data, "{\"n\":" + std::to_string(stored) + "}");
}

}  // namespace
