#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::assert_detail {

void Fail(const char* file, int line, const char* condition, const char* message) {
  const std::string text =
      std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + condition + ": " + message;
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  // The log's sinks (a file, a test's capture) hear it too; its console line is not written twice.
  const std::shared_ptr<Logger> logger = CurrentLogger();
  logger->SetConsole(false);
  logger->Write(LogLevel::Error, text);
  std::abort();
}

}  // namespace engine::assert_detail
