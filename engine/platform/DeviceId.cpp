#include "engine/platform/DeviceId.h"

#include <unistd.h>

#include <climits>
#include <fstream>

#include "engine/platform/Sha256.h"

namespace engine {

namespace {

// Changing the salt changes every player's identifier: keep it as it is.
constexpr std::string_view kSalt = "swingrun.device-id.v1";

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  return line;
}

}  // namespace

std::string MakeDeviceId(std::string_view machineIdentity, std::string_view profile) {
  // Lengths keep the fields apart, so ("ab", "c") and ("a", "bc") never hash alike.
  std::string input(kSalt);
  input += '\n' + std::to_string(machineIdentity.size()) + ':';
  input += machineIdentity;
  input += '\n' + std::to_string(profile.size()) + ':';
  input += profile;
  return Sha256::Hex(input);
}

std::string ReadMachineIdentity() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string id = FirstLine(path);
    if (!id.empty()) return "machine-id:" + id;
  }
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof(host) - 1) == 0 && host[0] != '\0') return std::string("host:") + host;
  return "unknown-machine";
}

}  // namespace engine
