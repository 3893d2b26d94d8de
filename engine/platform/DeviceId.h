#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device identifier: the SHA-256 (hex) of an application salt, this machine's identity and the
// profile name. Stable for a machine and profile; the raw machine identity cannot be read back from
// it. It is recomputed at every start and never kept in the settings store, so deleting every key
// leaves it unchanged.
std::string MakeDeviceId(std::string_view machineIdentity, std::string_view profile);

// This machine's identity: /etc/machine-id, else /var/lib/dbus/machine-id, else the host name, else
// a fixed text (the identifier is then shared by such machines, but still stable).
std::string ReadMachineIdentity();

}  // namespace engine
