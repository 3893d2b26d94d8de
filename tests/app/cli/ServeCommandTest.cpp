/*
 * Runs the serve command as a child process and checks it from outside, by its output, its HTTP
 * answers and its exit status. The fixture lays out a tiny site in a temporary folder. One case
 * learns the address from the child's output, fetches from it and ends it with a signal; the other
 * two expect the command to refuse and exit by itself.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/cli/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A browser build's folder: a page and a .wasm.
class Serve : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    site = scratch / "web";
    fs::create_directories(site);
    std::ofstream(site / "index.html") << "<!doctype html><title>swingrun</title>";
    // The explicit length 8 is needed: the bytes start with a zero, at which a plain C string
    // would end and leave the file empty.
    std::ofstream(site / "swingrun.wasm", std::ios::binary) << std::string("\0asm\1\0\0\0", 8);
  }

  testing_support::TempFolder folder;
  fs::path scratch, site;
};

TEST_F(Serve, ServesTheBuildOnLoopbackAndStopsCleanlyOnSigterm) {
  // Port 0 lets the system pick a free port, so the real one has to be read from the output.
  ChildProcess serve(SWINGRUN_EXE, {"serve", "--dir", site.string(), "--port", "0"}, {}, scratch.string());
  ASSERT_TRUE(serve.WaitForOutput("(Ctrl+C stops)")) << serve.Out() << serve.Err();
  const std::string out = serve.Out();
  const auto at = out.find("http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << out;
  // The prefix found above is 17 characters long, and stoi stops at the first character after the
  // digits.
  const int port = std::stoi(out.substr(at + 17));

  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  auto page = client.Get("/");
  ASSERT_TRUE(page) << "no answer from the server";
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<title>swingrun</title>"), std::string::npos);
  auto wasm = client.Get("/swingrun.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");  // browsers compile it only so
  EXPECT_EQ(wasm->body.size(), 8u);
  auto missing = client.Get("/../index.html");
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->status, 200);

  serve.Signal(SIGTERM);
  EXPECT_EQ(serve.Wait(std::chrono::seconds(10)), 0) << serve.Err();
  EXPECT_NE(serve.Out().find("stopped"), std::string::npos);
}

TEST_F(Serve, RefusesAFolderWithoutABrowserBuild) {
  const Outcome r = RunToEnd(SWINGRUN_EXE, {"serve", "--dir", (scratch / "nothing").string()}, {}, scratch.string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no browser build in"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("make web"), std::string::npos) << r.err;
}

TEST_F(Serve, RefusesABadPort) {
  // Ports end at 65535, so 70000 is refused as a bad option with status 2, whereas a folder
  // without a build gives 1.
  const Outcome r = RunToEnd(SWINGRUN_EXE, {"serve", "--dir", site.string(), "--port", "70000"}, {}, scratch.string());
  EXPECT_EQ(r.code, 2) << r.err;
}

}  // namespace
