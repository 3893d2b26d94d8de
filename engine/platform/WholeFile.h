#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to `path` whole or not at all. They go to "<path>.part" first, which is flushed to
// the disk and checked (every write, the sync and the close), and takes the name `path` only when
// complete: a file already at `path` stays as it was until then, and a failure (a full disk, a file
// size limit, a folder that cannot be written) leaves no .part behind. False with `why` set (the file
// and the system's reason) on failure.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string* why);

}  // namespace engine
