/*
 * Writes a temporary neighbour file in a loop, syncs and closes it, then renames it over the
 * target. The first error met skips the later steps except the close and ends in removing the
 * temporary file.
 */
#include "engine/platform/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

bool Fail(std::string* why, const std::string& what, int error) {
  if (why) *why = what + ": " + std::strerror(error);
  return false;
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string* why) {
  const std::string part = path.string() + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(why, "cannot write " + part, errno);
  int error = 0;
  // A write may take only some of the bytes, so `done` advances by what was taken; an interrupted
  // call is retried, and one that takes nothing counts as EIO rather than looping forever.
  for (size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = n < 0 ? errno : EIO;
    }
  }
  // What the disk has not taken yet can still fail here: a full disk often answers only at the sync.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(part.c_str(), path.c_str()) != 0) {
    // Saved before unlink, which may overwrite errno.
    error = errno;
    ::unlink(part.c_str());
    return Fail(why, "cannot write " + path.string(), error);
  }
  if (error != 0) {
    ::unlink(part.c_str());
    return Fail(why, "cannot write " + path.string(), error);
  }
  return true;
}

}  // namespace engine
