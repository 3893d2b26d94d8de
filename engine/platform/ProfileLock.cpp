#include "engine/platform/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

// The process id the holder wrote into the file, for the message; empty when there is none.
std::string HolderOf(int fd) {
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof(buf) - 1, 0);
  if (n <= 0) return {};
  std::string text(buf, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}

}  // namespace

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const std::string& dataFolder, std::string_view profile,
                                                  std::string* error) {
  const std::string name(profile);
  auto fail = [&](const std::string& why) -> std::unique_ptr<ProfileLock> {
    if (error) *error = why;
    return nullptr;
  };
  if (!IsValidProfileName(profile)) return fail("invalid profile name '" + name + "'");
  if (dataFolder.empty()) return fail("cannot hold profile '" + name + "': no data folder");
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  if (ec) return fail("cannot hold profile '" + name + "' in " + dataFolder + ": " + ec.message());
  const std::string path = ProfileLockPath(dataFolder, profile);
  // The holder removes the file when it lets go, so a lock taken on a file that lost its name a moment
  // ago holds nothing: take it again on the file that has the name now.
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail("cannot hold profile '" + name + "' in " + dataFolder + ": " + std::strerror(errno));
    // flock, not fcntl locks: a second open of the file in this very process is refused too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int why = errno;
      const std::string holder = HolderOf(fd);
      close(fd);
      if (why == EWOULDBLOCK) {
        return fail("profile '" + name + "' in " + dataFolder + " is in use by another game" +
                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                    "; close that game first or choose another profile");
      }
      return fail("cannot hold profile '" + name + "' in " + dataFolder + ": " + std::strerror(why));
    }
    struct stat held {
    }, named{};
    if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      break;
    }
    close(fd);
    if (attempt == 100)
      return fail("cannot hold profile '" + name + "' in " + dataFolder + ": its lock file keeps going");
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd, name, path));
}

ProfileLock::~ProfileLock() {
  // The name goes while the lock is still held, so nobody can take the lock on it and keep it; a game
  // that opened the file a moment ago finds it nameless and opens the new one (see Acquire).
  unlink(path_.c_str());
  close(fd_);
}

}  // namespace engine
