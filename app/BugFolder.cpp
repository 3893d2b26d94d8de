/*
 * Writes a bug report into a ".part" folder beside its final place and renames it once every file
 * is written. The files are written in turn, and the first failure skips the rest, removes the
 * partial folder and returns an empty path, with the reason left in `error` by the step that
 * failed.
 */
#include "app/BugFolder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "frontend/PngFile.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Buffered data may fail to reach the disk only at the flush or the close, so all three results
// count. Empty data skips fwrite and leaves an empty file. `error` may be null.
bool WriteWhole(const fs::path& path, const void* data, std::size_t size, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  const bool flushed = std::fflush(f) == 0;
  // Saved before fclose, which may overwrite errno, so a failed write or flush keeps its own
  // reason.
  const int why = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !flushed || !closed) {
    if (error) *error = "cannot write " + path.string() + ": " + std::strerror(why);
    return false;
  }
  return true;
}

// Local time to the second. With a four-digit year the name takes 19 characters, well within the
// buffer.
std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "bug-%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string WriteBugFolder(const std::string& parent, const BugReport& report, std::string* error) {
  std::error_code ec;
  // A failure here is not checked, since making the folder below it then fails and is reported.
  fs::create_directories(parent, ec);
  // Two reports in one second get folders of their own.
  fs::path target;
  // The first try has no suffix, then come -1, -2 and so on up to -99.
  for (int n = 0; n < 100; ++n) {
    target = fs::path(parent) / (Stamp() + (n ? "-" + std::to_string(n) : std::string()));
    if (!fs::exists(target, ec)) break;
  }
  // The suffix is added to the name, so the partial folder is a sibling of the target and the
  // rename stays within one parent.
  const fs::path part = target.string() + ".part";
  // Clears what an interrupted report may have left. create_directories answers false for a folder
  // that already exists, so leftovers that could not be removed stop the report instead of mixing
  // with it.
  fs::remove_all(part, ec);
  if (!fs::create_directories(part, ec)) {
    if (error) *error = "cannot make the bug folder " + part.string() + ": " + ec.message();
    return {};
  }
  bool ok = true;
  if (!report.record.empty()) {
    ok = WriteWhole(part / "record.swrec", report.record.data(), report.record.size(), error);
  }
  // A report without a frame is still written, just without the picture.
  if (ok && report.rgba && report.width > 0 && report.height > 0) {
    ok = frontend::WritePng((part / "screen.png").string(), report.width, report.height, *report.rgba, error);
  }
  if (ok) {
    std::string log;
    for (const std::string& line : report.log) log += line + '\n';
    ok = WriteWhole(part / "log.txt", log.data(), log.size(), error);
  }
  if (ok) {
    nlohmann::json info = report.info;
    if (!report.recordProblem.empty()) info["record_problem"] = report.recordProblem;
    // The replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw.
    const std::string text = info.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    ok = WriteWhole(part / "info.json", text.data(), text.size(), error);
  }
  if (ok) {
    fs::rename(part, target, ec);
    if (ec) {
      if (error) *error = "cannot name the bug folder " + target.string() + ": " + ec.message();
      ok = false;
    }
  }
  if (!ok) {
    fs::remove_all(part, ec);
    return {};
  }
  return target.string();
}

}  // namespace app
