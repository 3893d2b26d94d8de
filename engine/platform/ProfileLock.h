#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Holds a player profile for one game: while a ProfileLock lives, no other game (in this process or
// any other) gets one for the same profile, so two games never write over each other's progress.
// The lock is the operating system's lock on `<profile>.lock` in the data folder; it goes with the
// process however that ends (a crash or a kill included), so a dead game never keeps a profile. The
// file is removed when the lock is let go; one left by a killed game holds nothing and is taken over.
// Tools that only read a profile need no lock.
class ProfileLock {
 public:
  // nullptr when the profile is held by another game or the lock file cannot be made; `error` then
  // names the profile and says why. The data folder is made when missing.
  static std::unique_ptr<ProfileLock> Acquire(const std::string& dataFolder, std::string_view profile,
                                              std::string* error = nullptr);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  const std::string& Profile() const { return profile_; }
  const std::string& Path() const { return path_; }

 private:
  ProfileLock(int fd, std::string profile, std::string path)
      : fd_(fd), profile_(std::move(profile)), path_(std::move(path)) {}

  int fd_;
  std::string profile_;
  std::string path_;
};

}  // namespace engine
